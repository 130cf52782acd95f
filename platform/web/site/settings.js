// The settings text kept in the browser's local storage, under the same name
// as the desktop's file. Storage can be refused (private modes, blocked site
// data) or full: reading then says so, and writing quietly gives up.

const key = 'flavour-tree/settings.ini';
const asideKey = key + '.unreadable';

// status: 0 text kept, 1 nothing kept, 2 storage unusable.
export function readSettings() {
  try {
    const text = localStorage.getItem(key);
    return text === null ? { text: '', status: 1 } : { text, status: 0 };
  } catch {
    return { text: '', status: 2 };
  }
}

function store(name, text) {
  try {
    localStorage.setItem(name, text);
  } catch {
    // Full or refused: the app carries on without it.
  }
}

// No text left (its bytes were set aside) is no text kept, as when the
// desktop moves its unreadable file away.
export function writeSettings(text) {
  if (text !== '') return store(key, text);
  try {
    localStorage.removeItem(key);
  } catch {
    // Refused: nothing was kept to begin with.
  }
}

// Bytes the app could not read, kept under a name of their own.
export const setAside = (text) => store(asideKey, text);
