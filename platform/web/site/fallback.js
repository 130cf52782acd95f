// Runs after main.js in document order, or after it failed to load: when
// one of the app's scripts could not be fetched or run, main.js never
// started, and this says so in plain words with a way to try again.
'use strict';
if (!window.flavourTree) {
  const message = document.getElementById('message');
  const button = document.getElementById('message-button');
  // In the language the app last spoke, as words.js keeps it.
  let words = {};
  try {
    words = JSON.parse(localStorage.getItem('flavour-tree-words') ?? '{}').words ?? {};
  } catch {
    words = {};
  }
  document.getElementById('message-text').textContent = words.failed_download ??
    'Flavour Tree could not load all of its files. Check the connection, then try again.';
  button.textContent = words.try_again ?? 'Try again';
  button.hidden = false;
  button.addEventListener('click', () => location.reload());
  message.hidden = false;
}
