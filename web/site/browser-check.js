// A classic script, so that it runs where the page's modules cannot. A browser without what
// the page needs (modules, the modal <dialog>, WebAssembly with its exceptions, or the
// policy's 'wasm-unsafe-eval', without which the page's own policy forbids WebAssembly)
// shows a message in place of a window whose buttons would do nothing. The versions this
// names are derived in docs/web.md.
(function () {
  var supported = false;
  try {
    // The smallest module with an exception tag, as the core has: it compiles only with
    // WebAssembly's exceptions and under a policy that lets this page compile WebAssembly.
    new WebAssembly.Module(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 13, 3, 1, 0, 0]));
    supported = 'noModule' in document.createElement('script') &&
      typeof HTMLDialogElement === 'function' && 'showModal' in HTMLDialogElement.prototype;
  } catch (e) {
    // not compiled: too old, or forbidden by the policy
  }
  var show = function (message) {
    document.getElementById('Form1').style.display = 'none';
    document.getElementById(message).hidden = false;
  };
  if (!supported) {
    document.documentElement.setAttribute('data-browser', 'unsupported');
    show('Unsupported');
    return;
  }
  // The page's own script has run by the load event (module scripts hold it back), unless it
  // did not arrive: a host in the middle of a deploy may have the page of a build whose files
  // it does not have yet. Then a message rather than a window whose buttons do nothing.
  // The page's scripts are asked for again past the HTTP cache, which may keep the failed
  // answer (WebKit does), so that the reload the message asks for gets them.
  window.addEventListener('load', function () {
    if (document.documentElement.getAttribute('data-ready') === 'true') return;
    var scripts = document.querySelectorAll('script[type="module"], link[rel="modulepreload"]');
    Promise.all(Array.prototype.map.call(scripts, function (s) {
      return fetch(s.src || s.href, { cache: 'reload' }).catch(function () {});
    })).then(function () {
      document.documentElement.setAttribute('data-core', 'failed');
      show('NotLoaded');
    });
  });
})();
