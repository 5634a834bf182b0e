// The tab strip of the page control: a tab list whose tabs switch with a click or the arrow
// keys (Home and End reach the first and last). `onUserChange` runs after every switch the
// user makes to another tab, as the desktop's OnChange; `select` is the page's own switch
// and runs nothing.
export function initTabs(tablist, onUserChange) {
  const tabs = [...tablist.querySelectorAll('[role="tab"]')];

  const select = (index) => {
    tabs.forEach((tab, i) => {
      const on = i === index;
      tab.setAttribute('aria-selected', String(on));
      tab.tabIndex = on ? 0 : -1;
      document.getElementById(tab.getAttribute('aria-controls')).hidden = !on;
    });
  };
  const current = () => tabs.findIndex((tab) => tab.getAttribute('aria-selected') === 'true');
  const userSelect = (index) => {
    if (index === current()) return;
    select(index);
    tabs[index].focus();
    onUserChange(index);
  };

  tabs.forEach((tab, i) => {
    tab.addEventListener('click', () => userSelect(i));
  });
  tablist.addEventListener('keydown', (event) => {
    const last = tabs.length - 1;
    const at = current();
    const to = { ArrowRight: at === last ? 0 : at + 1, ArrowLeft: at === 0 ? last : at - 1,
      Home: 0, End: last }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    userSelect(to);
  });
  return { select, current };
}
