// The baseline's window is usable as soon as its markup is: mark that moment as the page does.
document.documentElement.dataset.ready = 'true';
performance.mark('sveltara-usable');
