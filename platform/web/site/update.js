// New builds reach the user. The browser looks for a new service worker
// when a page of the app loads, but only once the page has been idle a
// moment, and a page that draws every frame is never idle: so the page asks
// itself, once it has started and whenever it comes back to the foreground
// an hour or more after it last asked. A new build installs beside the one
// running and waits (sw.js): the page says "A new version is ready" with a
// Reload button and a way to put it aside, and never reloads by itself
// while the app is in use. The next launch takes the new build before the
// app starts, when no other page of the app is open.

const hourMs = 60 * 60 * 1000;

// The waiting worker's answer to a message, or `fallback` when it gives none.
function ask(worker, message, fallback, ms = 1500) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    const timer = setTimeout(() => resolve(fallback), ms);
    channel.port1.onmessage = (e) => {
      clearTimeout(timer);
      resolve(e.data);
    };
    worker.postMessage(message, [channel.port2]);
  });
}

// Until the page is controlled by the worker now active, or a while passes.
function controlled(ms = 3000) {
  return new Promise((resolve) => {
    navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
    setTimeout(resolve, ms);
  });
}

// At launch, before the app starts: a build that waits is taken when this
// is the app's only page, and the page loads again, now of that build. True
// when it does (the app must not start).
export async function takeWaiting() {
  if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return false;
  const waiting = (await navigator.serviceWorker.getRegistration().catch(() => null))?.waiting;
  if (!waiting || !(await ask(waiting, 'launch', false))) return false;
  await controlled();
  location.reload();
  return true;
}

export class Updates {
  constructor() {
    this.bar = document.getElementById('update');
    this.text = document.getElementById('update-text');
    this.registration = null;
    this.checked = 0; // when the page last asked for a new build
    this.reloading = false;
    document.getElementById('update-reload').addEventListener('click', () => this.reload());
    document.getElementById('update-dismiss').addEventListener('click', () => this.hide());
  }

  // Once the app runs: offline use, and new builds as they come.
  async start() {
    if (!('serviceWorker' in navigator)) return;
    // A page with no worker yet is the first visit: its worker is no update.
    const returning = Boolean(navigator.serviceWorker.controller);
    const r = await navigator.serviceWorker.register('sw.js').catch(() => null);
    if (!r) return;
    this.registration = r;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (this.reloading) location.reload();
      else if (returning) this.show(); // another page took the new build
    });
    r.addEventListener('updatefound', () => {
      const w = r.installing;
      w?.addEventListener('statechange', () => {
        if (w.state === 'installed' && navigator.serviceWorker.controller) this.show();
      });
    });
    if (r.waiting && returning) this.show();
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && Date.now() - this.checked >= hourMs) this.check();
    });
    if (returning) this.check();
  }

  check() {
    this.checked = Date.now();
    return this.registration?.update().catch(() => {}); // offline: next time
  }

  show() {
    this.text.textContent = 'A new version is ready:';
    this.bar.hidden = false;
  }

  hide() {
    const focused = this.bar.contains(document.activeElement);
    this.bar.hidden = true;
    this.text.textContent = '';
    if (focused) document.activeElement.blur();
  }

  // The user asked for it: the waiting build takes over, and the page loads again.
  reload() {
    this.reloading = true;
    const waiting = this.registration?.waiting;
    if (!waiting) return location.reload();
    waiting.postMessage('take');
    controlled().then(() => location.reload());
  }
}
