// The start-time baseline's only script, in place of the page's: the window is usable as
// soon as its markup is, so this marks that moment as the page does.
document.documentElement.dataset.ready = 'true';
performance.mark('sveltara-usable');
