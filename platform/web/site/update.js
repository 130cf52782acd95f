// New builds reach the user. The browser looks for a new service worker
// when a page of the app loads, but only once the page has been idle a
// moment, and a page that draws every frame is never idle: so the page asks
// itself, once it has started and whenever it comes back to the foreground
// an hour or more after it last asked. A new build installs beside the one
// running and waits (sw.js): the page says "A new version is ready" with a
// Reload button and a way to put it aside, and never reloads by itself
// while the app is in use. The next launch takes the new build before the
// app starts, when no other page of the app is open.

import { say } from './words.js';

const hourMs = 60 * 60 * 1000;
// An install that has not started this long after it was asked for is held
// up by the page's own drawing (check()): the page then draws one frame in
// `easedEvery` until it has started, for at most `easeMs`.
const patienceMs = 1000, easeMs = 60000;
export const easedEvery = 30;

// The waiting worker's answer to a message, or `fallback` when it gives none.
function ask(worker, message, fallback, ms) {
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
  // The waiting worker may have to start first, which a slow or busy phone
  // takes seconds over. Once it has said yes, its taking over waits for the
  // old version's work and its own clean-up: a page that loaded again too
  // soon would still be the old version's.
  if (!waiting || !(await ask(waiting, 'launch', false, 15000))) return false;
  await controlled(15000);
  // Loaded again while the old version still answered, the page would be
  // the old version's, and its files gone with the new one's clean-up: so
  // until the new version has the page, this launch runs as it is.
  if (navigator.serviceWorker.controller !== waiting) return false;
  // Loaded again while the old version still answered, the page would be
  // the old version's, and its files gone with the new one's clean-up: so
  // until the new version has the page, this launch runs as it is.
  location.reload();
  return true;
}

export class Updates {
  // build: the number of the build this page runs.
  constructor(build) {
    this.build = build;
    this.bar = document.getElementById('update');
    this.text = document.getElementById('update-text');
    this.registration = null;
    this.checked = 0; // when the page last asked for a new build
    this.reloading = false;
    this.easing = false; // the page draws fewer frames, for the browser to check (check())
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
    // Only a worker found while another is active is a new version: the
    // first visit's own one may claim the page before its 'installed' is
    // heard (Firefox), so a controller then says nothing.
    r.addEventListener('updatefound', () => {
      const w = r.installing;
      if (!r.active) return;
      w?.addEventListener('statechange', () => {
        if (w.state === 'installed') this.show();
      });
    });
    if (r.waiting && returning) this.show();
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible' && Date.now() - this.checked >= hourMs) this.check();
    });
    if (returning) this.check();
  }

  // Looks for a new build now. Where the browser draws without a GPU
  // (software GL: a server, a desktop whose GPU it will not use), a page that
  // shows a full-resolution canvas every frame keeps the page's thread so busy
  // that the browser's own check, which waits for an idle page, never comes,
  // and an asked-for one waits about a minute before it starts. So the page
  // first reads the server's worker itself, and only when it names another
  // build does it ask the browser to install it, drawing few frames (the app
  // running on as ever) while the browser is held up: a few seconds, here.
  // With a GPU the install starts at once and nothing is eased.
  async check() {
    this.checked = Date.now();
    const r = this.registration;
    if (!r || r.installing) return;
    let offered;
    try {
      const response = await fetch('sw.js', { cache: 'no-store' });
      offered = /const version ?= ?["']([0-9a-f]{16})["']/.exec(await response.text())?.[1];
    } catch {
      return; // offline: next time
    }
    if (!offered || offered === this.build) return;
    if (r.waiting) return this.show();
    let done = false;
    const settle = () => {
      done = true;
      clearTimeout(ease);
      clearTimeout(cap);
      this.easing = this.reloading;
    };
    const ease = setTimeout(() => {
      if (!done) this.easing = true;
    }, patienceMs);
    const cap = setTimeout(settle, easeMs);
    r.addEventListener('updatefound', () => {
      const w = r.installing;
      if (!w) return settle();
      w.addEventListener('statechange', () => {
        if (w.state !== 'installing') settle();
      });
    }, { once: true });
    await r.update().catch(() => {});
    if (!r.installing) settle();
  }

  show() {
    this.text.textContent = say('new_version');
    this.bar.querySelector('#update-reload').textContent = say('reload');
    this.bar.querySelector('#update-dismiss').setAttribute('aria-label', say('not_now'));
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
    this.easing = true; // the waiting build takes the message the sooner
    const waiting = this.registration?.waiting;
    if (!waiting) return location.reload();
    waiting.postMessage('take');
    controlled().then(() => location.reload());
  }
}
