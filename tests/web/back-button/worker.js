// The browser's own back button, for the browser tests: chrome.tabs.goBack
// goes back as the button does, past the entries the browser skips there
// (those a page added with no user activation), which history.back() and the
// DevTools protocol's navigation never skip.
self.back = async () => {
  const [tab] = await chrome.tabs.query({ active: true });
  await chrome.tabs.goBack(tab.id);
};
