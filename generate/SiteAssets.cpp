// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiteAssets.h"

#include "WebText.h"

namespace pelorin {

namespace {

// The site's icon, a light arrow up on a dark square of 32 pixels, in the pages themselves:
// no file to fetch, none missing.
const QString Icon = QStringLiteral(
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAACAAAAAgAgMAAAAOFJJnAAAACVBMVEUAAAAVFRWc0/"
    "9sof1yAAAAAXRSTlMAQObYZgAAAFpJREFUeNqt0LERgCAMheHXOIJ7WQgFI7API1DwpvReEtRTS1N9xZ87CJBsgMWx"
    "YXXsF1LMN3ILlB6oI0A6MtkMheyGSg4DqQhKFEGJovv6b3g8/v3T8wjzLAdQCmExhXzpDwAAAABJRU5ErkJggg==");

} // namespace

QStringList SiteAssets::headLines(const QString &title, const QString &description,
                                  const QString &image) {
    const QString shownTitle = WebText::html(title);
    const QString shownDescription = WebText::html(description);
    QStringList lines{
        QStringLiteral("<meta charset=\"utf-8\">"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("<title>") + shownTitle + QStringLiteral("</title>"),
        QStringLiteral("<meta name=\"description\" content=\"") + shownDescription +
            QStringLiteral("\">"),
        QStringLiteral("<meta property=\"og:title\" content=\"") + shownTitle +
            QStringLiteral("\">"),
        QStringLiteral("<meta property=\"og:description\" content=\"") + shownDescription +
            QStringLiteral("\">")};
    if (!image.isEmpty())
        lines << QStringLiteral("<meta property=\"og:image\" content=\"") +
                     WebText::urlAttribute(image) + QStringLiteral("\">");
    lines << QStringLiteral("<link rel=\"icon\" href=\"") + Icon + QStringLiteral("\">")
          << QStringLiteral("<link rel=\"stylesheet\" href=\"") + StyleName + QStringLiteral("\">");
    return lines;
}

QString SiteAssets::styleSheet() {
    return QStringLiteral(R"(*,*::before,*::after{box-sizing:border-box}
[hidden]{display:none!important}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;background:#151515;color:#eee;font:16px/1.4 system-ui,sans-serif;overflow-wrap:anywhere}
a{color:#9cd3ff}
a:focus-visible,button:focus-visible,input:focus-visible{outline:3px solid #ffd400;outline-offset:2px}
.sr{position:absolute;width:1px;height:1px;margin:-1px;padding:0;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap;border:0}
.walk{position:relative}
.bar{position:absolute;top:0;left:0;right:0;z-index:2;display:flex;align-items:center;gap:4px;padding:4px;background:linear-gradient(rgba(0,0,0,.6),rgba(0,0,0,0));pointer-events:none}
.bar>a,.bar>button{pointer-events:auto}
.bar .home{flex:0 1 auto;min-width:0;overflow:hidden;white-space:nowrap;text-overflow:ellipsis;line-height:44px;padding:0 8px;color:#fff}
.where{margin:0 auto 0 0;padding:0 6px;white-space:nowrap;color:#fff;text-shadow:0 0 3px #000}
.ways{margin-left:6px;letter-spacing:2px}
.bar button{display:inline-flex;align-items:center;justify-content:center;flex:none;width:44px;height:44px;padding:0;border:0;border-radius:6px;background:rgba(0,0,0,.45);color:#fff;cursor:pointer}
.bar svg{width:24px;height:24px;fill:none;stroke:currentColor;stroke-width:2;stroke-linecap:round;stroke-linejoin:round}
.stage{display:flex;align-items:center;justify-content:center;min-height:min(100vh,calc(100vw / var(--ratio) + 104px));overflow:hidden}
.photo{position:relative;flex:none;width:min(100%,calc(100vh * var(--ratio)))}
@supports (height:100dvh){.stage{min-height:min(100dvh,calc(100vw / var(--ratio) + 104px))}.photo{width:min(100%,calc(100dvh * var(--ratio)))}}
.photo img{display:block;width:100%;height:auto}
.js .photo{touch-action:pinch-zoom}
.photo.leaving{transition:transform .22s ease-in,opacity .22s ease-in;opacity:.25}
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
.about{max-width:40em;margin:0 auto;padding:8px 12px 24px}
.about h1{font-size:1.3em;margin:8px 0}
.comment{margin:8px 0}
.buttons{display:flex;flex-wrap:wrap;gap:8px;justify-content:center;padding:8px 0}
.buttons a,.start{display:inline-flex;align-items:center;min-width:44px;min-height:44px;padding:8px 16px;background:#2d2d2d;color:#fff;border-radius:6px;text-decoration:none}
.keys label{display:inline-flex;align-items:center;gap:8px;min-height:44px;cursor:pointer}
.keys input{width:24px;height:24px;margin:0}
.status{position:fixed;left:50%;bottom:16px;z-index:3;transform:translateX(-50%);margin:0;padding:8px 16px;border-radius:6px;background:#2d2d2d;color:#fff}
.status:empty{padding:0;background:none}
.index{max-width:1200px;margin:0 auto;padding:0 12px 24px}
.index h1{font-size:1.6em;margin:16px 0}
.skip{margin:0 0 8px}
.mapbox{overflow:auto;margin:16px 0;background:#1f1f1f;border-radius:6px}
.map{display:block;margin:0 auto}
.map line{stroke:#777;stroke-width:3}
.map circle{fill:#9cd3ff;stroke:#151515;stroke-width:3}
.map .start circle{fill:#ffd400}
.map a:focus-visible circle{stroke:#ffd400;stroke-width:6}
.thumbs{display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));gap:12px;padding:0;list-style:none}
.thumbs a{display:block;text-decoration:none}
.thumbs img{display:block;width:100%;height:auto;border-radius:4px}
.thumbs span{display:block;overflow:hidden;overflow-wrap:normal;word-break:normal}
@media (prefers-reduced-motion:reduce){.photo.leaving{transition:none}}
@media (hover:none) and (pointer:coarse){.keys{display:none}}
)");
}

QString SiteAssets::script() {
    return QStringLiteral(R"((function () {
  'use strict';
  var root = document.documentElement;
  root.classList.add('js');
  function stored(storage, key) {
    try { return window[storage].getItem(key); } catch (e) { return null; }
  }
  function store(storage, key, value) {
    try {
      if (value === null) window[storage].removeItem(key);
      else window[storage].setItem(key, value);
    } catch (e) { /* storage off: the page works without it */ }
  }
  var links = {};
  var anchors = document.querySelectorAll('a.area[data-dir]');
  for (var i = 0; i < anchors.length; i++)
    links[anchors[i].getAttribute('data-dir')] = anchors[i];
  var photo = document.querySelector('.photo');

  // The way back: how many steps of the walk this tab took to come here. The page left by a
  // link of the walk leaves its own count; back and forward find theirs in the history.
  var depth = history.state && typeof history.state.walkDepth === 'number'
    ? history.state.walkDepth : null;
  if (depth === null) {
    var before = parseInt(stored('sessionStorage', 'pelorin-step'), 10);
    depth = isNaN(before) ? 0 : before + 1;
    try { history.replaceState({ walkDepth: depth }, ''); } catch (e) { /* kept in memory */ }
  }
  store('sessionStorage', 'pelorin-step', null);
  function leaving() { store('sessionStorage', 'pelorin-step', String(depth)); }
  var back = document.querySelector('.bar .back');
  if (back && depth > 0) {
    back.hidden = false;
    back.addEventListener('click', function () { history.back(); });
  }
  function plainClick(event) {
    return event.button === 0 && !(event.altKey || event.ctrlKey || event.metaKey || event.shiftKey);
  }
  document.addEventListener('click', function (event) {
    var link = event.target.closest ? event.target.closest('a[href]') : null;
    if (link && plainClick(event) && !link.hasAttribute('data-dir')) leaving();
  });

  // A step toward the direction taken: into the area going forward or up, aside going left
  // or right, back from the picture going down; none when the visitor asks for less motion.
  var quiet = window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches;
  var going = false;
  function go(link) {
    if (going) return;
    going = true;
    leaving();
    var direction = parseInt(link.getAttribute('data-dir'), 10);
    if (quiet || !photo) { location.href = link.href; return; }
    var transform = 'scale(1.6)';
    if (direction === 0 || direction === 3 || direction === 6) transform = 'translateX(35%)';
    else if (direction === 2 || direction === 5 || direction === 8) transform = 'translateX(-35%)';
    else if (direction === 7) transform = 'scale(0.8)';
    else {
      var box = photo.getBoundingClientRect(), area = link.getBoundingClientRect();
      photo.style.transformOrigin = (area.left + area.width / 2 - box.left) + 'px ' +
        (area.top + area.height / 2 - box.top) + 'px';
    }
    photo.classList.add('leaving');
    void photo.offsetWidth;
    photo.style.transform = transform;
    setTimeout(function () { location.href = link.href; }, 220);
  }
  addEventListener('pageshow', function (event) {
    if (!event.persisted || !photo) return;
    going = false;
    photo.classList.remove('leaving');
    photo.style.transform = '';
  });
  for (var a = 0; a < anchors.length; a++)
    anchors[a].addEventListener('click', function (event) {
      if (!plainClick(event)) return;
      event.preventDefault();
      go(this);
    });
  function follow(directions) {
    for (var i = 0; i < directions.length; i++) {
      var link = links[directions[i]];
      if (link) { go(link); return true; }
    }
    return false;
  }

  // Whether the page, or a box holding the element, can still scroll by (dx, dy).
  function canScroll(element, dx, dy) {
    for (var node = element; node && node.nodeType === 1; node = node.parentNode) {
      var page = node === document.scrollingElement || node === root || node === document.body;
      if (!page) {
        var style = getComputedStyle(node);
        if (!/(auto|scroll)/.test(dy ? style.overflowY : style.overflowX)) continue;
      } else node = document.scrollingElement || root;
      if (dy > 0 && node.scrollTop + node.clientHeight < node.scrollHeight - 1) return true;
      if (dy < 0 && node.scrollTop > 0) return true;
      if (dx > 0 && node.scrollLeft + node.clientWidth < node.scrollWidth - 1) return true;
      if (dx < 0 && node.scrollLeft > 0) return true;
      if (page) return false;
    }
    return false;
  }
  function onPhoto(element) { return !!(photo && element && photo.contains(element)); }

  // The digits, laid out as on a keypad, can be switched off; the choice is kept.
  var digits = stored('localStorage', 'pelorin-digits') !== 'off';
  var toggle = document.querySelector('.keys input');
  if (toggle) {
    toggle.checked = digits;
    toggle.closest('.keys').hidden = false;
    toggle.addEventListener('change', function () {
      digits = toggle.checked;
      store('localStorage', 'pelorin-digits', digits ? null : 'off');
    });
  }
  // Up goes forward where there is a way forward. An arrow scrolls while the page can
  // still scroll its way, unless the focus is on the photo.
  var keys = { ArrowUp: [4, 1], ArrowDown: [7], ArrowLeft: [3], ArrowRight: [5],
    '7': [0], '8': [1], '9': [2], '4': [3], '5': [4], '6': [5], '1': [6], '2': [7], '3': [8] };
  var arrows = { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0] };
  document.addEventListener('keydown', function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.defaultPrevented)
      return;
    var target = event.target;
    if (target && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName)))
      return;
    var directions = keys[event.key];
    if (!directions) return;
    var arrow = arrows[event.key];
    if (arrow ? !onPhoto(target) && canScroll(target, arrow[0], arrow[1]) : !digits) return;
    if (follow(directions)) event.preventDefault();
  });

  // A swipe goes its way when it starts on the photo or the page could not scroll that way.
  var start = null;
  addEventListener('touchstart', function (event) {
    if (event.touches.length !== 1) { start = null; return; }
    var target = event.target;
    start = { x: event.touches[0].clientX, y: event.touches[0].clientY,
      photo: onPhoto(target),
      up: canScroll(target, 0, 1), down: canScroll(target, 0, -1),
      left: canScroll(target, 1, 0), right: canScroll(target, -1, 0) };
  }, { passive: true });
  addEventListener('touchend', function (event) {
    if (!start) return;
    var touch = event.changedTouches[0];
    var dx = touch.clientX - start.x, dy = touch.clientY - start.y;
    var from = start;
    start = null;
    var ax = Math.abs(dx), ay = Math.abs(dy);
    if (Math.max(ax, ay) < 60) return;
    if (ax > 1.5 * ay) {
      if (from.photo || !(dx < 0 ? from.left : from.right)) follow([dx < 0 ? 5 : 3]);
    } else if (ay > 1.5 * ax) {
      if (from.photo || !(dy < 0 ? from.up : from.down)) follow([dy < 0 ? 4 : 7]);
    }
  }, { passive: true });

  // Full screen where the browser offers it.
  var full = document.querySelector('.bar .full');
  if (full && root.requestFullscreen && document.fullscreenEnabled) {
    full.hidden = false;
    full.addEventListener('click', function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else root.requestFullscreen().catch(function () { /* refused: the page stays */ });
    });
    document.addEventListener('fullscreenchange', function () {
      var name = document.fullscreenElement ? 'Выйти из полноэкранного режима' : 'Во весь экран';
      full.setAttribute('aria-label', name);
      full.title = name;
    });
  }

  // Sharing: the system's sheet where there is one, else the address copied.
  var shareButton = document.querySelector('.bar .share');
  var status = document.querySelector('.status');
  var statusTimer = null;
  function tell(text) {
    status.textContent = text;
    clearTimeout(statusTimer);
    statusTimer = setTimeout(function () { status.textContent = ''; }, 5000);
  }
  function copyByHand(address) {
    var field = document.createElement('textarea');
    field.value = address;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    var copied = false;
    try { copied = document.execCommand('copy'); } catch (e) { copied = false; }
    document.body.removeChild(field);
    tell(copied ? 'Ссылка скопирована' : 'Не удалось скопировать ссылку, вот она: ' + address);
  }
  if (shareButton && status) {
    shareButton.hidden = false;
    shareButton.addEventListener('click', function () {
      var address = location.href;
      var data = { title: document.title, url: address };
      if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        navigator.share(data).catch(function () { /* the visitor closed the sheet */ });
      } else if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(address).then(function () { tell('Ссылка скопирована'); },
          function () { copyByHand(address); });
      } else {
        copyByHand(address);
      }
    });
  }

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
