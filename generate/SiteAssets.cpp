// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiteAssets.h"

namespace pelorin {

QString SiteAssets::styleSheet() {
    return QStringLiteral(R"(*,*::before,*::after{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;background:#151515;color:#eee;font:16px/1.4 system-ui,sans-serif;overflow-wrap:anywhere}
a{color:#9cd3ff}
a:focus-visible{outline:3px solid #ffd400;outline-offset:2px}
.bar{padding:8px 12px;min-height:40px}
.photo{position:relative;margin:0 auto;max-width:100%}
.photo img{display:block;width:100%;height:auto}
.area{position:absolute;display:block;border-radius:2px}
.area:hover{background:rgba(255,255,255,.14)}
.area::after{position:absolute;left:50%;top:50%;width:40px;height:40px;margin:-20px 0 0 -20px;border-radius:50%;background:rgba(0,0,0,.4);color:#fff;font-size:24px;line-height:40px;text-align:center;opacity:.8}
.area[data-dir="0"]::after{content:"\2196"}
.area[data-dir="1"]::after{content:"\2191"}
.area[data-dir="2"]::after{content:"\2197"}
.area[data-dir="3"]::after{content:"\2190"}
.area[data-dir="4"]::after{content:"\21E7"}
.area[data-dir="5"]::after{content:"\2192"}
.area[data-dir="6"]::after{content:"\2199"}
.area[data-dir="7"]::after{content:"\2193"}
.area[data-dir="8"]::after{content:"\2198"}
.area:focus-visible{outline:3px solid #ffd400;outline-offset:-3px;box-shadow:inset 0 0 0 6px rgba(0,0,0,.55)}
.comment{max-width:40em;margin:8px auto;padding:0 12px}
.buttons{display:flex;flex-wrap:wrap;gap:8px;justify-content:center;padding:8px}
.buttons a,.start{display:inline-flex;align-items:center;min-width:44px;min-height:44px;padding:8px 16px;background:#2d2d2d;color:#fff;border-radius:6px;text-decoration:none}
.index{max-width:1200px;margin:0 auto;padding:0 12px 24px}
.index h1{font-size:1.6em;margin:16px 0}
.map{display:block;width:100%;height:auto;max-height:70vh;margin:16px 0;background:#1f1f1f;border-radius:6px}
.map line{stroke:#777;stroke-width:3}
.map circle{fill:#9cd3ff;stroke:#151515;stroke-width:3}
.map .start circle{fill:#ffd400}
.map a:focus-visible circle{stroke:#ffd400;stroke-width:6}
.thumbs{display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));gap:12px;padding:0;list-style:none}
.thumbs a{display:block;text-decoration:none}
.thumbs img{display:block;width:100%;height:auto;border-radius:4px}
)");
}

QString SiteAssets::script() {
    return QStringLiteral(R"((function () {
  'use strict';
  var links = {};
  var anchors = document.querySelectorAll('a[data-dir]');
  for (var i = 0; i < anchors.length; i++)
    links[anchors[i].getAttribute('data-dir')] = anchors[i];
  function follow(directions) {
    for (var i = 0; i < directions.length; i++) {
      var link = links[directions[i]];
      if (link) { location.href = link.href; return true; }
    }
    return false;
  }
  // Up goes forward where there is a way forward; the digits lie as on a keypad.
  var keys = { ArrowUp: [4, 1], ArrowDown: [7], ArrowLeft: [3], ArrowRight: [5],
    '7': [0], '8': [1], '9': [2], '4': [3], '5': [4], '6': [5], '1': [6], '2': [7], '3': [8] };
  document.addEventListener('keydown', function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    var target = event.target;
    if (target && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName)))
      return;
    var directions = keys[event.key];
    if (directions && follow(directions)) event.preventDefault();
  });
  var startX = null, startY = null;
  addEventListener('touchstart', function (event) {
    if (event.touches.length !== 1) { startX = null; return; }
    startX = event.touches[0].clientX;
    startY = event.touches[0].clientY;
  }, { passive: true });
  addEventListener('touchend', function (event) {
    if (startX === null) return;
    var touch = event.changedTouches[0];
    var dx = touch.clientX - startX, dy = touch.clientY - startY;
    startX = null;
    var ax = Math.abs(dx), ay = Math.abs(dy);
    if (Math.max(ax, ay) < 60) return;
    if (ax > 1.5 * ay) follow([dx < 0 ? 5 : 3]);
    else if (ay > 1.5 * ax) follow([dy < 0 ? 4 : 7]);
  }, { passive: true });
  // Only the way forward is fetched ahead: its page and its picture at the width this one has.
  var forward = links[4];
  if (!forward || !document.createElement('link').relList.supports('prefetch')) return;
  function prefetch(url) {
    var link = document.createElement('link');
    link.rel = 'prefetch';
    link.href = url;
    document.head.appendChild(link);
  }
  prefetch(forward.href);
  var image = document.querySelector('.photo img');
  var candidates = (forward.getAttribute('data-srcset') || '').split(', ');
  function widthOf(candidate) { return parseInt(candidate.split(' ')[1], 10); }
  function fetchPicture() {
    var current = image.currentSrc;
    var shown = (image.getAttribute('srcset') || '').split(', ').filter(function (candidate) {
      return new URL(candidate.split(' ')[0], location.href).href === current;
    });
    var wanted = shown.length ? widthOf(shown[0]) : image.naturalWidth;
    var chosen = null;
    for (var i = 0; i < candidates.length; i++) {
      if (!candidates[i]) continue;
      chosen = candidates[i];
      if (widthOf(chosen) >= wanted) break;
    }
    if (chosen) prefetch(new URL(chosen.split(' ')[0], location.href).href);
  }
  if (!image) return;
  if (image.complete) fetchPicture();
  else image.addEventListener('load', fetchPicture);
})();
)");
}

} // namespace pelorin
