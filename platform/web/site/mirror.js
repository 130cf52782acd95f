// The screen for screen readers: real page elements, kept in step with the
// core's description of what it drew (ft_semantics), each laid over the part
// of the canvas it stands for, so that a reader's touch exploration finds it
// where the eye does. They are transparent and let the pointer through to the
// canvas; the core draws the focus ring. A reader's activation is a tap at the
// node's centre (ft_activate); its focus moves the app's (ft_focus); each new
// screen is announced ("FRUITY, 4 items"). The search's field is a real text
// field that takes the pointer (search.js), and its results are a list.
import { need, readStruct } from './layout.js';
import { SearchField } from './search.js';
import { say } from './words.js';

const hints = ['list', 'definition', 'screen', 'page'];

export class Mirror {
  // clientMap gives the mapping from logical points to CSS pixels of the
  // page as it lies now; root holds the elements, live is the region that
  // announces each new screen.
  constructor(core, root, live, clientMap) {
    this.core = core;
    this.root = root;
    this.live = live;
    this.clientMap = clientMap;
    const l = core.layout;
    need(l, 'semantics', 'version', 'title', 'title_length', 'nodes', 'node_count', 'focused',
      'focus_shown');
    need(l, 'node', 'size', 'label', 'label_length', 'x0', 'y0', 'x1', 'y1', 'parent', 'role',
      'leads', 'activatable', 'arrows');
    this.roles = Object.fromEntries(Object.entries(need(l, 'role', 'button', 'heading', 'text',
      'dialog', 'image', 'search_box', 'list', 'navigation')).map(([k, v]) => [v, k]));
    this.leads = Object.fromEntries(Object.entries(need(l, 'leads', 'nothing', 'list',
      'definition', 'screen', 'page', 'up')).map(([k, v]) => [v, k]));
    this.version = -1;
    this.title = null;
    this.nodes = []; // this screen's nodes as read, each with its element
    this.byKey = new Map(); // elements by what they are, kept while they stay
    this.focused = -1; // the core's focus as last mirrored
    this.search = new SearchField(core);
    this.found = null; // what the search last said it finds
    root.addEventListener('click', (e) => this.clicked(e));
    root.addEventListener('focusin', (e) => this.focusedIn(e));
    // When the window regains the focus the browser gives it back to the
    // element that had it, and Firefox says so with focus events: that is
    // no screen reader moving, so the app's ring stays as it was.
    this.away = null; // the element that had the page's focus as the window lost it
    addEventListener('blur', (e) => {
      if (e.target === window) this.away = document.activeElement;
    });
  }

  // After each drawn frame: the elements follow the description. True when
  // the description changed.
  update() {
    const x = this.core.x;
    const head = readStruct(x.memory, this.core.layout, 'semantics', x.ft_semantics());
    const changed = head.version !== this.version;
    if (changed) {
      this.version = head.version;
      this.read(head);
    }
    this.place();
    const title = this.core.text(head.title, head.title_length);
    if (title !== this.title) {
      this.title = title;
      document.title = title ? `${speakable(title)} · Flavour Tree` : 'Flavour Tree';
      this.announce(title);
    } else {
      const found = this.finds();
      if (found && found !== this.found) this.live.textContent = found;
      this.found = found;
    }
    this.search.update();
    this.follow(head.focus_shown ? head.focused : -1);
    return changed;
  }

  read(head) {
    const l = this.core.layout, size = l.node.size;
    const nodes = [];
    for (let i = 0; i < head.node_count; ++i) {
      const n = readStruct(this.core.x.memory, l, 'node', head.nodes + i * size);
      n.label = this.core.text(n.label, n.label_length);
      n.role = this.roles[n.role];
      n.leads = this.leads[n.leads];
      n.index = i;
      nodes.push(n);
    }
    // Keyed by role, label and parent: an element stays the same element
    // while its node lasts (a sliding button keeps its focus).
    const seen = new Map();
    let opened = null; // the field of a search that has just opened
    for (const n of nodes) {
      const parent = n.parent >= 0 ? nodes[n.parent] : null;
      let key = `${n.role}\u0000${n.label}\u0000${parent ? parent.key : ''}`;
      const again = (seen.get(key) ?? 0) + 1;
      seen.set(key, again);
      if (again > 1) key += `\u0000${again}`;
      n.key = key;
      n.el = this.byKey.get(key);
      if (!n.el && n.role === 'search_box') opened = n.el = this.search.make();
      n.el ??= make(n, parent);
      fill(n);
    }
    const keep = new Set(nodes.map((n) => n.key));
    for (const [key, el] of this.byKey) {
      if (keep.has(key)) continue;
      el.list?.remove();
      el.item?.remove();
      el.remove();
      this.byKey.delete(key);
    }
    for (const n of nodes) this.byKey.set(n.key, n.el);
    const children = (n) => nodes.filter((c) => c.parent === n.index).map((c) => c.el);
    for (const n of nodes) {
      if (n.role === 'dialog') order(n.el, [n.el.heading, ...children(n), n.el.closeButton]);
      if (n.role === 'image') order(n.el.list, children(n));
      if (n.role === 'list') order(n.el, children(n).map((el) => el.item));
      if (n.role === 'navigation') order(n.el, children(n));
    }
    // Top-level nodes in reading order, each followed by its children that
    // do not live inside it (a definition after its heading).
    order(this.root, nodes.filter((n) => n.parent < 0).flatMap((n) => [
      n.el,
      ...(n.role === 'image' ? [n.el.list] : []),
      ...(inside(n) ? [] : children(n)),
    ]));
    this.nodes = nodes;
    if (opened) this.search.focus((el) => this.focusQuietly(el));
    this.dialogFocus(nodes.find((n) => n.role === 'dialog'));
  }

  // A dialog takes the page's focus as it opens; when it has gone the focus
  // goes back where it was, or else to the screen's first button.
  dialogFocus(dialog) {
    const el = dialog?.el ?? null;
    if (el && el !== this.dialog) {
      const before = document.activeElement;
      if (!this.returnTo && before && this.root.contains(before) && !before.closest('[role=dialog]'))
        this.returnTo = before;
      this.focusQuietly(el);
    }
    if (!el && this.dialog) this.restoreDue = true;
    this.dialog = el;
    if (!this.restoreDue) return;
    const first = this.nodes.find((n) => n.role === 'button' && n.leads !== 'screen' &&
      n.leads !== 'up');
    const target = this.returnTo?.isConnected ? this.returnTo : first?.el;
    if (!target) return;
    this.focusQuietly(target);
    this.restoreDue = false;
    this.returnTo = null;
  }

  // The page's own focus moves, and the app is not told: its ring stays as it was.
  focusQuietly(el) {
    this.echo = el;
    el.focus({ preventScroll: true });
    this.echo = null;
  }

  // Each element over its node's rectangle, in CSS pixels of the page.
  // A list's entries lie where they are drawn too, within their list.
  // The page's box is read once, before any element moves: a read after a
  // move would lay the page out again, for every element of every frame.
  place() {
    const toClient = this.clientMap();
    this.toClient = toClient; // for the page's own controls to follow the screen too
    for (const n of this.nodes) {
      const parent = n.parent >= 0 ? this.nodes[n.parent] : null;
      if (parent && inside(parent) && !placedWithin(parent)) continue; // they flow within it
      let a = toClient(n.x0, n.y0), b = toClient(n.x1, n.y1);
      if (parent) {
        const o = toClient(parent.x0, parent.y0);
        a = { x: a.x - o.x, y: a.y - o.y };
        b = { x: b.x - o.x, y: b.y - o.y };
      }
      const box = {
        left: `${a.x}px`, top: `${a.y}px`,
        width: `${Math.max(0, b.x - a.x)}px`, height: `${Math.max(0, b.y - a.y)}px`,
      };
      for (const el of n.el.list ? [n.el, n.el.list] : [n.el]) {
        for (const [k, v] of Object.entries(box)) if (el.style[k] !== v) el.style[k] = v;
      }
    }
  }

  // A new screen is said once: its last step, and how many entries it lists.
  announce(title) {
    this.found = this.finds();
    if (!title) return;
    if (this.found !== null) {
      this.live.textContent = this.found ? `${title}, ${this.found}` : title;
      return;
    }
    const name = speakable(title.split(' ~ ').pop());
    const items = this.nodes.filter((n) => n.role === 'button' &&
      (n.leads === 'list' || n.leads === 'definition')).length;
    const heading = this.nodes.find((n) => n.role === 'heading');
    const said = items > 0 ? `${name}, ${items === 1 ? say('one_item') : say('items', String(items))}`
      : heading ? `${name}, definition` : name;
    this.live.textContent = said;
  }

  // What the open search finds, said as the text changes: its first result,
  // or that nothing matches ('' before anything is typed); null when no
  // search is open. Only the results on the screen are described, so the
  // first is said rather than a count.
  finds() {
    if (!this.nodes.some((n) => n.role === 'search_box')) return null;
    const list = this.nodes.find((n) => n.role === 'list');
    const first = list && this.nodes.find((n) => n.parent === list.index);
    if (first) return `first result ${speakable(first.label)}`;
    return this.nodes.find((n) => n.role === 'text' && n.parent < 0)?.label ?? '';
  }

  // The page's focus goes where the app's is, while the app shows its ring;
  // not away from the page's own controls (page_controls.js).
  follow(index) {
    const changed = index !== this.focused;
    this.focused = index;
    if (index < 0 || document.activeElement?.closest('.page-controls')) return;
    const n = this.nodes[index];
    if (!n || !changed && document.activeElement === n.el) return;
    if (document.activeElement !== n.el) this.focusQuietly(n.el);
  }

  // The nodes the keyboard's focus can rest on, in order.
  focusable() {
    return this.nodes.filter(takesFocus);
  }

  // Whether the app's focus shows on its last node (step 1) or its first (-1).
  atEdge(step) {
    const all = this.focusable();
    const at = all.findIndex((n) => n.index === this.focused);
    return at >= 0 && at === (step > 0 ? all.length - 1 : 0);
  }

  // The focus into the app again: its first node (step 1) or its last (-1).
  focusEnd(step) {
    const all = this.focusable();
    const n = all[step > 0 ? 0 : all.length - 1];
    if (n) n.el.focus({ preventScroll: true });
  }

  // A touch on the search's field focuses it without showing the app's ring,
  // unless the ring shows already (it moves to the field).
  focusedIn(e) {
    const pressed = this.search.pressed;
    this.search.pressed = false;
    const back = e.target === this.away;
    this.away = null;
    if (e.target === this.echo || back) return;
    const index = Number(e.target.closest('[data-node]')?.dataset.node);
    if (!Number.isInteger(index) || index === this.focused) return;
    const n = this.nodes[index];
    if (!n || !takesFocus(n)) return;
    if (n.role === 'search_box' && pressed && this.focused < 0) return;
    this.focused = index;
    this.core.x.ft_focus(index);
  }

  clicked(e) {
    const el = e.target.closest('button[data-node]');
    if (!el) return;
    e.preventDefault();
    this.core.x.ft_activate(Number(el.dataset.node));
  }
}

// Puts elements in the given order under a parent, moving only those out of
// place: moving a focused element takes its focus away.
function order(parent, elements) {
  let at = parent.firstElementChild;
  for (const el of elements) {
    if (at === el) {
      at = el.nextElementSibling;
      continue;
    }
    parent.insertBefore(el, at);
  }
}

// A dialog holds its body, the wheel's list its categories, a list its
// entries and a navigation its buttons; other children stand beside their
// parent. A list's and a navigation's lie where they are drawn.
const inside = (n) => n.role === 'dialog' || n.role === 'image' || n.role === 'list' ||
  n.role === 'navigation';
const placedWithin = (n) => n.role === 'list' || n.role === 'navigation';

// What the keyboard's focus can rest on, as the core's takes_focus says.
const takesFocus = (n) => n.role === 'button' || n.role === 'dialog' || n.role === 'search_box' ||
  n.arrows;

let ids = 0;

function make(n, parent) {
  let el;
  switch (n.role) {
    case 'button':
      el = document.createElement('button');
      el.type = 'button';
      if (parent?.role === 'list') {
        el.item = document.createElement('li');
        el.item.append(el);
        el.classList.add('mirror-node'); // placed within its list
      }
      if (parent?.role === 'navigation') el.classList.add('mirror-node');
      break;
    case 'list': // role=list: Safari reads a list without its bullets as no list
      el = document.createElement('ul');
      el.setAttribute('role', 'list');
      break;
    case 'heading':
      el = document.createElement('h2');
      break;
    case 'navigation':
      el = document.createElement('nav');
      break;
    case 'dialog': {
      el = document.createElement('div');
      el.setAttribute('role', 'dialog');
      el.setAttribute('aria-modal', 'true');
      el.tabIndex = -1;
      el.heading = document.createElement('h2');
      el.heading.id = `mirror-${++ids}`;
      el.setAttribute('aria-labelledby', el.heading.id);
      el.closeButton = document.createElement('button');
      el.closeButton.type = 'button';
      el.closeButton.textContent = say('close');
      break;
    }
    case 'image':
      el = document.createElement('div');
      el.setAttribute('role', 'img');
      el.tabIndex = -1;
      el.list = document.createElement('ul');
      el.list.className = 'mirror-node';
      el.list.setAttribute('aria-label', say('its_categories'));
      break;
    default: // text: a dialog's body, a definition, or one of the wheel's categories
      el = document.createElement(parent?.role === 'image' ? 'li' : 'p');
  }
  if (!parent) el.classList.add('mirror-node');
  return el;
}

function fill(n) {
  const el = n.el;
  el.dataset.node = n.index;
  switch (n.role) {
    case 'button': {
      const said = speakable(n.label);
      if (el.textContent !== said) el.textContent = said;
      if (hints.includes(n.leads)) el.setAttribute('aria-description', say(`leads_${n.leads}`));
      el.setAttribute('aria-disabled', n.activatable ? 'false' : 'true');
      break;
    }
    case 'search_box':
    case 'list':
    case 'navigation':
      el.setAttribute('aria-label', n.label);
      break;
    case 'dialog':
      if (el.heading.textContent !== n.label) el.heading.textContent = n.label;
      el.closeButton.dataset.node = n.index;
      el.closeButton.setAttribute('aria-disabled', n.activatable ? 'false' : 'true');
      break;
    case 'image':
      el.setAttribute('aria-label', n.label);
      if (n.arrows)
        el.setAttribute('aria-description', say('wheel_keys'));
      break;
    default:
      if (el.textContent !== n.label) el.textContent = n.label;
  }
}

// The path's separators read as pauses, not as "tilde".
function speakable(text) {
  return text.replaceAll(' ~ ', ', ');
}
