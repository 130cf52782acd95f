// What the page itself says (the screen reader's hints, the update bar, the
// share button, the messages when loading fails), in the language the app
// speaks: the module's own texts (ft_texts) once a language is on, kept in
// local storage so that a page that cannot load its module still speaks the
// last one. English until then.
const storeKey = 'flavour-tree-words';

const english = {
  leads_list: 'Opens a list',
  leads_definition: 'Opens its definition',
  leads_screen: 'Switches screen',
  leads_page: 'Opens the page beside the app',
  wheel_keys: 'The arrow keys turn it; Home sets it upright',
  its_categories: 'Its categories',
  close: 'Close',
  share_link: 'Share a link to {}',
  link_copied: 'Link copied',
  link_not_copied: 'The link could not be copied',
  new_version: 'A new version is ready:',
  reload: 'Reload',
  not_now: 'Not now',
  try_again: 'Try again',
  canvas_label: 'Flavour Tree, a reference of coffee flavours; its buttons and texts follow',
  failed_download: 'Flavour Tree could not download its files. Check the connection, then try again.',
  failed_damaged: 'Flavour Tree\'s files arrived damaged, or this browser cannot run them. ' +
    'Try again; if it happens again, update the browser.',
  failed_refused: 'Flavour Tree could not prepare its pictures and lettering. Try again.',
  failed_no_webgl: 'This browser cannot draw Flavour Tree: it needs WebGL 2, which is switched off or ' +
    'missing here. Try again, or open the app in another browser.',
  failed_lost_context: 'Flavour Tree lost the use of the graphics hardware and it did not come back. ' +
    'Reload to carry on.',
  failed_other: 'Flavour Tree stopped because something went wrong. Try again.',
  failed_mixed: 'Flavour Tree was updated while it loaded. Try again to load the new version.',
  app_closed: 'Flavour Tree has closed. Tap to open it again.',
  one_item: '1 item',
  items: '{} items',
};

let words = { ...english };
let code = 'en';

function stored() {
  try {
    const s = JSON.parse(localStorage.getItem(storeKey) ?? 'null');
    if (s && typeof s.code === 'string' && s.words && typeof s.words === 'object') return s;
  } catch {
    // Nothing usable is kept: English.
  }
  return null;
}
{
  const s = stored();
  if (s) {
    code = s.code;
    for (const k of Object.keys(english)) if (typeof s.words[k] === 'string') words[k] = s.words[k];
    document.documentElement.lang = code;
  }
}

// The text of key, its "{}" filled with word.
export function say(key, word = '') {
  const t = words[key] ?? english[key] ?? key;
  return t.replace('{}', word);
}

// The language the page speaks now, as a language tag.
export const spoken = () => code;

// The module's texts ("key=text" a line) in the language of this tag.
export function takeWords(tag, text) {
  const next = { ...english };
  for (const line of text.split('\n')) {
    const at = line.indexOf('=');
    if (at > 0) next[line.slice(0, at)] = line.slice(at + 1).replaceAll('\\n', '\n');
  }
  words = next;
  code = tag;
  try {
    localStorage.setItem(storeKey, JSON.stringify({ code, words }));
  } catch {
    // Storage may be full or switched off: this page still speaks it.
  }
  document.documentElement.lang = tag;
  document.documentElement.dir = 'ltr'; // every language the app has is written left to right
  for (const listener of listeners) listener();
}

const listeners = [];
// Called whenever the language changes, for what the page wrote already.
export const onWords = (listener) => listeners.push(listener);
