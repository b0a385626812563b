// Offline play: the served page (which names its web app manifest) has its
// files kept by a service worker. The page opened from the disk has neither,
// and needs neither.
/* exported makeOffline */
'use strict';

function makeOffline() {
  const served = document.querySelector('link[rel="manifest"]') !== null && location.protocol.startsWith('http');
  if (!served || !('serviceWorker' in navigator)) return;
  // Not kept: the page plays all the same, with the network.
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
