// The site offline once opened: registers the service worker
// (../offline/service-worker.js) where the page came over http(s) and the
// browser has service workers; from file:// nothing changes. Registered
// once the page has loaded, so that the worker's download of the site
// does not hold up the lesson's first run.
import {SERVICE_WORKER} from '../paths.mjs';

function register() {
  navigator.serviceWorker.register(SERVICE_WORKER).catch((error) => {
    console.warn(`the page will not work offline: ${error.message}`);
  });
}

export function start() {
  if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator))
    return;
  if (document.readyState === 'complete')
    register();
  else
    addEventListener('load', register, {once: true});
}
