// The page side of Molbane's browser build (the game itself is molbane.js + molbane.wasm).
// It owns what only a page can reach and hands it to the game through the global MolbaneWeb:
//  - the canvas: sized to the device pixel ratio inside the safe area; each frame the game
//    sends its draw list as numbers (see drawFrame) and this draws it with the canvas 2D API,
//    text in the browser's own fonts: the game lays it out and asks this canvas for widths;
//  - input: touches read directly (no synthetic mouse events, no zoom or scroll), the mouse,
//    the wheel, the keyboard (Tab, Enter and Space for keyboard play), and the browser's back
//    navigation as the back key;
//  - sound: the game's mixed samples queued on a Web Audio context started by the first touch,
//    suspended while the page is hidden and resumed when it returns; speech through the
//    browser's speech synthesis;
//  - progress: one IndexedDB record holding the whole store, loaded before the game starts;
//  - the page around it: wake lock during a round, the service worker's "update ready"
//    notice, the add-to-home-screen hint, links, sharing, export and import of progress.
'use strict';

const MolbaneWeb = (() => {
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  const params = new URLSearchParams(location.search);
  // The browser's own fonts, Korean first; Japanese and Chinese devices get their own forms of
  // the shared ideographs first.
  const FONTS = {
    ko: '"Noto Sans KR", "Apple SD Gothic Neo", "Malgun Gothic", NanumGothic, "Noto Sans CJK KR"',
    ja: '"Hiragino Sans", "Yu Gothic", "Noto Sans JP", "Noto Sans CJK JP"',
    zh: '"PingFang SC", "Microsoft YaHei", "Noto Sans SC", "Noto Sans CJK SC"',
  };
  const language = (params.get('lang') || navigator.language || 'ko').slice(0, 2).toLowerCase();
  const FONT = [FONTS[language], FONTS.ko, FONTS.ja, 'sans-serif'].filter(Boolean).join(', ');
  // What the page reports for tests and measurements (window.molbane).
  const status = { startedAt: performance.now(), lobbyAt: null, state: null, autoplay: null, ended: false,
    frames: [], roundFrames: [], texts: [], textBoxes: [], storage: 'loading', errors: [] };
  window.molbane = status;

  // ---- the canvas: CSS size from the stage, pixels from the device pixel ratio ------------
  const stage = document.getElementById('stage');
  function fitCanvas() {
    const box = stage.getBoundingClientRect();
    // A portrait game: on a wide screen it keeps a phone's shape, centred.
    const cssH = Math.max(1, box.height);
    const cssW = Math.max(1, Math.min(box.width, cssH * 0.75));
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(cssW * dpr)), h = Math.max(1, Math.round(cssH * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  window.addEventListener('resize', fitCanvas);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitCanvas);
  fitCanvas();

  // ---- drawing -----------------------------------------------------------------------------
  const KIND = { Rect: 0, Circle: 1, Icon: 2, Text: 3, Line: 4 };
  const FILL = { Horizontal: 0, Vertical: 1, Radial360: 2 };
  const decoder = new TextDecoder('utf-8');
  let frameNumber = 0;

  function css(r, g, b, a) {
    return `rgba(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)},${a})`;
  }
  function clamp01(v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

  function roundedRectPath(c, x, y, w, h, radius) {
    const r = Math.max(0, Math.min(radius, w / 2, h / 2));
    c.beginPath();
    if (r < 0.25) {
      c.rect(x, y, w, h);
      return;
    }
    c.moveTo(x + r, y);
    c.arcTo(x + w, y, x + w, y + h, r);
    c.arcTo(x + w, y + h, x, y + h, r);
    c.arcTo(x, y + h, x, y, r);
    c.arcTo(x, y, x + w, y, r);
    c.closePath();
  }

  // Restricts drawing to the filled part: from the left, from the bottom, or clockwise from 12.
  function clipFill(x, y, w, h, fill, method) {
    if (fill >= 1) return;
    ctx.beginPath();
    if (method === FILL.Horizontal) ctx.rect(x, y, w * fill, h);
    else if (method === FILL.Vertical) ctx.rect(x, y + h * (1 - fill), w, h * fill);
    else {
      const cx = x + w / 2, cy = y + h / 2, radius = Math.hypot(w, h) / 2 + 2;
      ctx.moveTo(cx, cy);
      ctx.arc(cx, cy, radius, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * fill);
      ctx.closePath();
    }
    ctx.clip();
  }

  function rotateAbout(x, y, w, h, degrees) {
    if (!degrees) return;
    const cx = x + w / 2, cy = y + h / 2;
    ctx.translate(cx, cy);
    ctx.rotate(degrees * Math.PI / 180);
    ctx.translate(-cx, -cy);
  }

  function drawShape(circle, x, y, w, h, color, radius, stroke, fill, method) {
    if (!(w > 0 && h > 0) || fill <= 0) return;
    clipFill(x, y, w, h, fill, method);
    const outline = stroke > 0 && stroke * 2 < Math.min(w, h) - 0.01;
    const inset = outline ? stroke / 2 : 0;
    if (circle) {
      ctx.beginPath();
      ctx.ellipse(x + w / 2, y + h / 2, w / 2 - inset, h / 2 - inset, 0, 0, 2 * Math.PI);
    } else {
      roundedRectPath(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius - inset);
    }
    if (outline) {
      ctx.strokeStyle = color;
      ctx.lineWidth = stroke;
      ctx.lineJoin = 'miter';
      ctx.stroke();
    } else {
      ctx.fillStyle = color;
      ctx.fill();
    }
  }

  // Icons: the game sends each icon's coverage once per size; tinted copies are cached.
  const iconCoverage = new Map();  // "icon|size" -> Uint8Array
  const tinted = new Map();        // "icon|size|colour" -> { canvas, used }
  function addIcon(icon, size, coverage) { iconCoverage.set(icon + '|' + size, coverage); }
  function tintedIcon(icon, size, r, g, b, a) {
    const key = `${icon}|${size}|${r}|${g}|${b}|${a}`;
    let entry = tinted.get(key);
    if (!entry) {
      const coverage = iconCoverage.get(icon + '|' + size);
      if (!coverage) return null;
      const c = document.createElement('canvas');
      c.width = c.height = size;
      const image = new ImageData(size, size);
      const R = Math.round(r * 255), G = Math.round(g * 255), B = Math.round(b * 255);
      for (let k = 0; k < coverage.length; ++k) {
        image.data[4 * k] = R;
        image.data[4 * k + 1] = G;
        image.data[4 * k + 2] = B;
        image.data[4 * k + 3] = Math.round(coverage[k] * a);
      }
      c.getContext('2d').putImageData(image, 0, 0);
      entry = { canvas: c, used: 0 };
      tinted.set(key, entry);
    }
    entry.used = frameNumber;
    return entry.canvas;
  }
  function drawIcon(x, y, w, h, r, g, b, a, icon, size, fill, method) {
    if (size <= 0 || a <= 0 || fill <= 0) return;
    const image = tintedIcon(icon, size, r, g, b, a);
    if (!image) return;
    const side = Math.min(w, h) > 1024 ? Math.min(w, h) : size;
    const bx = x + w / 2 - side / 2, by = y + h / 2 - side / 2;
    clipFill(bx, by, side, side, fill, method);
    ctx.drawImage(image, bx, by, side, side);
  }

  // ---- text: the game lays labels out (engine/text_layout) and asks the canvas to measure ---
  const measurer = document.createElement('canvas').getContext('2d');
  const texts = new Map();  // label key -> { canvas, w, h, used }
  const fontOf = (px, bold) => `${bold ? 'bold ' : ''}${px}px ${FONT}`;
  // Width of a run of text, for the game's layout (it keeps what it was told).
  function textWidth(text, px, bold) {
    measurer.font = fontOf(px, bold);
    return measurer.measureText(text).width;
  }
  // Ascent, descent and line distance of the font stack at a size, whole pixels.
  function fontMetrics(px, bold) {
    measurer.font = fontOf(px, bold);
    const m = measurer.measureText('Hg가');
    const ascent = Math.ceil(m.fontBoundingBoxAscent || px * 0.92);
    const descent = Math.ceil(m.fontBoundingBoxDescent || px * 0.25);
    return [ascent, descent, Math.round(px * 1.15)];
  }

  // Renders a label's runs once (each in its span's colour at full label alpha) into its own canvas.
  function renderText(runs, px, bold, w, h) {
    const c = document.createElement('canvas');
    c.width = Math.max(1, Math.min(w, 8192));
    c.height = Math.max(1, Math.min(h, 8192));
    const g = c.getContext('2d');
    g.font = fontOf(px, bold);
    g.textBaseline = 'alphabetic';
    for (const run of runs) {
      g.fillStyle = css(run.r, run.g, run.b, run.relAlpha);
      g.fillText(run.text, run.x, run.y);
    }
    return { canvas: c, w, h, used: 0 };
  }

  function drawText(x, y, w, h, label) {
    if (!(label.px > 0) || !(label.alpha > 0)) return;
    status.texts.push(label.shown);
    status.textBoxes.push([label.shown, x, y, w, h]);
    if (!label.runs.length) return;
    let key = `${label.px}|${label.bold}|${label.w}|${label.h}`;
    for (const r of label.runs) key += `\x1f${r.r},${r.g},${r.b},${r.relAlpha},${r.x},${r.y}\x1e${r.text}`;
    let entry = texts.get(key);
    if (!entry) {
      entry = renderText(label.runs, label.px, label.bold, label.w, label.h);
      texts.set(key, entry);
    }
    entry.used = frameNumber;
    ctx.globalAlpha = label.alpha;
    ctx.drawImage(entry.canvas, Math.round(label.x), Math.round(label.y));
    ctx.globalAlpha = 1;
  }

  function drawLine(points, width, color) {
    if (!(width > 0) || points.length === 0) return;
    ctx.beginPath();
    if (points.length === 2) {  // a single point: a dot as wide as the line
      ctx.arc(points[0], points[1], width / 2, 0, 2 * Math.PI);
      ctx.fillStyle = color;
      ctx.fill();
      return;
    }
    ctx.moveTo(points[0], points[1]);
    for (let k = 2; k < points.length; k += 2) ctx.lineTo(points[k], points[k + 1]);
    ctx.strokeStyle = color;
    ctx.lineWidth = width;
    ctx.lineJoin = 'round';
    ctx.lineCap = 'round';
    ctx.stroke();
  }

  // Drops cached labels and icons not drawn for about three seconds.
  function sweepCaches() {
    for (const cache of [texts, tinted])
      for (const [key, entry] of cache) if (frameNumber - entry.used > 180) cache.delete(key);
  }

  // One frame. Every command starts with kind, rect (x y w h), colour (r g b a), rotation,
  // clip flag and clip rect (x y w h); then Rect/Circle: corner radius, stroke, fill, fill
  // method; Icon: icon, size, fill, fill method; Text (laid out by the game): font size, bold,
  // alpha, block x y w h, the whole text's offset and length, run count, and per run r g b,
  // alpha relative to the label's, x and baseline y in the block, text offset, text length;
  // Line: width, point count, points.
  function drawFrame(ops, textBytes, clear) {
    ++frameNumber;
    status.texts = [];
    status.textBoxes = [];
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = css(clear[0], clear[1], clear[2], 1);
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    let i = 0;
    while (i < ops.length) {
      const kind = ops[i], x = ops[i + 1], y = ops[i + 2], w = ops[i + 3], h = ops[i + 4];
      const r = ops[i + 5], g = ops[i + 6], b = ops[i + 7], a = clamp01(ops[i + 8]), rotation = ops[i + 9];
      const hasClip = ops[i + 10] !== 0;
      const clip = [ops[i + 11], ops[i + 12], ops[i + 13], ops[i + 14]];
      i += 15;
      let draw = null;
      if (kind === KIND.Rect || kind === KIND.Circle) {
        const radius = ops[i], stroke = ops[i + 1], fill = clamp01(ops[i + 2]), method = ops[i + 3];
        i += 4;
        if (a > 0) draw = () => drawShape(kind === KIND.Circle, x, y, w, h, css(r, g, b, a), radius, stroke, fill, method);
      } else if (kind === KIND.Icon) {
        const icon = ops[i], size = ops[i + 1], fill = clamp01(ops[i + 2]), method = ops[i + 3];
        i += 4;
        draw = () => drawIcon(x, y, w, h, r, g, b, a, icon, size, fill, method);
      } else if (kind === KIND.Text) {
        const text = (at, length) => decoder.decode(textBytes.subarray(at, at + length));
        const label = { px: ops[i], bold: ops[i + 1] !== 0, alpha: clamp01(ops[i + 2]), x: ops[i + 3], y: ops[i + 4],
          w: ops[i + 5], h: ops[i + 6], shown: text(ops[i + 7], ops[i + 8]), runs: [] };
        const count = ops[i + 9];
        i += 10;
        for (let n = 0; n < count; ++n, i += 8) {
          label.runs.push({ r: ops[i], g: ops[i + 1], b: ops[i + 2], relAlpha: ops[i + 3], x: ops[i + 4], y: ops[i + 5],
            text: text(ops[i + 6], ops[i + 7]) });
        }
        draw = () => drawText(x, y, w, h, label);
      } else if (kind === KIND.Line) {
        const width = ops[i], count = ops[i + 1];
        const points = ops.slice(i + 2, i + 2 + 2 * count);
        i += 2 + 2 * count;
        if (a > 0) draw = () => drawLine(points, width, css(r, g, b, a));
      } else {
        console.warn('molbane: unknown draw command', kind);
        return;
      }
      if (!draw) continue;
      const fillCmd = (kind === KIND.Rect || kind === KIND.Circle || kind === KIND.Icon) && ops[i - 2] < 1;
      const simple = !hasClip && !rotation && !fillCmd;
      if (simple) {
        draw();
        continue;
      }
      ctx.save();
      if (hasClip) {
        const x0 = Math.round(clip[0]), y0 = Math.round(clip[1]);
        const x1 = Math.round(clip[0] + clip[2]), y1 = Math.round(clip[1] + clip[3]);
        if (x1 <= x0 || y1 <= y0) {
          ctx.restore();
          continue;
        }
        ctx.beginPath();
        ctx.rect(x0, y0, x1 - x0, y1 - y0);
        ctx.clip();
      }
      rotateAbout(x, y, w, h, rotation);
      draw();
      ctx.restore();
    }
    if (frameNumber % 60 === 0) sweepCaches();
  }

  // ---- input ---------------------------------------------------------------------------------
  let game = null;  // the module once it runs
  function toCanvas(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return [(clientX - box.left) * canvas.width / box.width, (clientY - box.top) * canvas.height / box.height];
  }
  function pointer(phase, clientX, clientY) {
    if (!game) return;
    const [x, y] = toCanvas(clientX, clientY);
    game._molbane_web_pointer(phase, x, y);
  }
  // One finger is the pointer: the first that touches, until it lifts.
  let finger = null;
  function onTouch(e) {
    e.preventDefault();  // no zoom, no scroll, no synthetic mouse events
    startAudio();
    for (const t of e.changedTouches) {
      if (e.type === 'touchstart' && finger === null) {
        finger = t.identifier;
        pointer(0, t.clientX, t.clientY);
      } else if (t.identifier === finger) {
        if (e.type === 'touchmove') pointer(1, t.clientX, t.clientY);
        else {
          pointer(2, t.clientX, t.clientY);
          finger = null;
        }
      }
    }
  }
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    canvas.addEventListener(type, onTouch, { passive: false });
  let mouseHeld = false;
  canvas.addEventListener('mousedown', (e) => {
    if (e.button !== 0) return;
    mouseHeld = true;
    startAudio();
    pointer(0, e.clientX, e.clientY);
  });
  window.addEventListener('mousemove', (e) => pointer(1, e.clientX, e.clientY));
  window.addEventListener('mouseup', (e) => {
    if (e.button !== 0 || !mouseHeld) return;
    mouseHeld = false;
    pointer(2, e.clientX, e.clientY);
  });
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (!game) return;
    const lines = e.deltaMode === 1 ? e.deltaY : e.deltaY / 100;  // positive: scroll up
    game._molbane_web_wheel(-lines);
  }, { passive: false });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  const textField = document.getElementById('text-input');
  window.addEventListener('keydown', (e) => {
    startAudio();
    if (!game || e.target === textField) return;
    if (e.key === 'F12' || e.key === 'PrintScreen') {
      e.preventDefault();
      if (!e.repeat) game._molbane_web_screenshot_key();
    } else if (e.key === 'Escape' || e.key === 'Backspace') {
      e.preventDefault();
      if (!e.repeat) game._molbane_web_back();
    } else if (/^[a-zA-Z]$/.test(e.key) && !e.repeat && !e.ctrlKey && !e.metaKey && !e.altKey) {
      game._molbane_web_letter(e.key.toLowerCase().charCodeAt(0));
    } else if (/^Arrow(Up|Down|Left|Right)$/.test(e.key)) {
      e.preventDefault();
      if (!e.repeat) game._molbane_web_direction(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].indexOf(e.key) + 1);
    } else if ((e.key === 'Tab' || e.key === 'Enter' || e.key === ' ') && (e.target === document.body || e.target === canvas)) {
      // Keyboard play: Tab moves the game's own focus (not the page's), Enter and Space press;
      // the page's own menu keeps these keys while one of its controls has the focus.
      e.preventDefault();
      if (!e.repeat) game._molbane_web_play_key(e.key === 'Tab' ? (e.shiftKey ? 2 : 1) : e.key === 'Enter' ? 3 : 4);
    }
  });
  // The browser's back (a phone's back gesture) is the game's back key: the page keeps one
  // history entry of its own and puts it back after each use.
  history.replaceState({ molbane: 'base' }, '');
  history.pushState({ molbane: 'game' }, '');
  window.addEventListener('popstate', () => {
    if (game) game._molbane_web_back();
    history.pushState({ molbane: 'game' }, '');
  });

  // Text input through the browser's own field, so the phone's keyboard and input method work.
  // The field stays empty: what is typed goes to the game at once, the syllable being composed
  // (Korean) as composition, a backspace as '\b' and Enter as a line end.
  const typed = (text, composing) => game && game.ccall('molbane_web_text', null, ['string', 'number'], [text, composing]);
  textField.addEventListener('compositionupdate', (e) => typed(e.data || '', 1));
  textField.addEventListener('compositionend', (e) => {
    typed(e.data || '', 0);
    textField.value = '';
  });
  textField.addEventListener('input', (e) => {
    if (e.isComposing) return;
    if (textField.value) typed(textField.value, 0);
    textField.value = '';
  });
  textField.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    if (e.key === 'Backspace' && !textField.value) typed('\b', 0);
    else if (e.key === 'Enter') typed('\n', 0);
    else if (e.key === 'Escape' && game) game._molbane_web_back();
    else if (e.key === 'Tab' && game) {  // out of the field to the game's next control
      e.preventDefault();
      game._molbane_web_play_key(e.shiftKey ? 2 : 1);
    }
  });
  // Where the game's input field sits (canvas pixels); a zero size puts the keyboard away.
  function textInput(on, x, y, w, h) {
    if (!on) {
      textField.blur();
      textField.style.display = 'none';
      return;
    }
    const box = canvas.getBoundingClientRect(), k = box.width / canvas.width;
    Object.assign(textField.style, { display: 'block', left: box.left + x * k + 'px', top: box.top + y * k + 'px',
      width: w * k + 'px', height: h * k + 'px' });
    textField.focus();
  }

  // ---- sound ---------------------------------------------------------------------------------
  let audio = null, audioNext = 0;
  const kRate = 44100, kLead = 0.1;
  function startAudio() {
    try {
      if (!audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try {
          audio = new Context({ latencyHint: 'interactive', sampleRate: kRate });
        } catch (e) {
          audio = new Context({ latencyHint: 'interactive' });
        }
      }
      if (audio.state !== 'running' && !document.hidden) audio.resume().catch(() => {});
    } catch (e) {
      audio = null;  // no sound here: the game runs silent
    }
  }
  // How many sample frames the game should mix now; -1 while nothing plays them.
  let resuming = false;
  function audioWanted() {
    if (audio && audio.state !== 'running' && !document.hidden && !resuming) {
      // Interrupted (a call, the lock screen) or suspended while hidden: try again; a browser
      // that wants a gesture first gets it from the next touch (startAudio).
      resuming = true;
      audio.resume().catch(() => {}).finally(() => setTimeout(() => { resuming = false; }, 1000));
    }
    if (!audio || audio.state !== 'running') return -1;
    const now = audio.currentTime;
    if (audioNext < now + 0.005) audioNext = now + 0.02;  // fell behind (a stall, a pause)
    return Math.max(0, Math.min(Math.floor((now + kLead - audioNext) * kRate), kRate / 4));
  }
  function audioPush(samples, frames) {
    const buffer = audio.createBuffer(2, frames, kRate);
    const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    for (let k = 0; k < frames; ++k) {
      left[k] = samples[2 * k];
      right[k] = samples[2 * k + 1];
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start(audioNext);
    audioNext += frames / kRate;
    status.audioFrames = (status.audioFrames || 0) + frames;
  }
  function speak(text, language) {
    try {
      if (!window.speechSynthesis || !text) return;
      speechSynthesis.cancel();  // a new word cuts the last one
      const utterance = new SpeechSynthesisUtterance(text);
      utterance.lang = language === 'en' ? 'en-US' : language;
      const voice = speechSynthesis.getVoices().find((v) => v.lang && v.lang.replace('_', '-').startsWith(utterance.lang));
      if (voice) utterance.voice = voice;
      speechSynthesis.speak(utterance);
    } catch (e) { /* no speech here */ }
  }

  // ---- the page hidden and back: pause, audio, wake lock ------------------------------------
  let roundRuns = false, wakeLock = null;
  async function keepAwake(on) {
    try {
      if (on && !wakeLock && navigator.wakeLock && !document.hidden) {
        wakeLock = await navigator.wakeLock.request('screen');
        wakeLock.addEventListener('release', () => { wakeLock = null; });
      } else if (!on && wakeLock) {
        const lock = wakeLock;
        wakeLock = null;
        await lock.release();
      }
    } catch (e) { wakeLock = null; /* refused (battery saver): the screen may dim */ }
  }
  function roundPlaying(playing) {
    roundRuns = status.round = playing;
    keepAwake(playing);
  }
  document.addEventListener('visibilitychange', () => {
    if (!game) return;
    if (document.hidden) {
      game._molbane_web_focus(0);
      if (audio) audio.suspend().catch(() => {});
    } else {
      // The game sees one frame away first, so the time hidden never reaches its clocks.
      requestAnimationFrame(() => requestAnimationFrame(() => game._molbane_web_focus(1)));
      startAudio();  // may need the next touch (after a call or the lock screen) to run again
      if (roundRuns) keepAwake(true);
    }
  });

  // ---- links, sharing, files ------------------------------------------------------------------
  function openUrl(url) {
    if (/^(https?|mailto|market):/i.test(url)) window.open(url, '_blank', 'noopener');
  }
  async function share(subject, link) {
    const text = subject + (link ? ' ' + link : '');
    try {
      if (navigator.share) {
        await navigator.share({ title: subject, text: subject, url: link || undefined });
        return;
      }
    } catch (e) {
      if (e && e.name === 'AbortError') return;  // the player closed the share sheet
    }
    try {
      await navigator.clipboard.writeText(text);
      notice(copiedText());
    } catch (e) { notice(text); }
  }
  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  // The canvas as a PNG download (the frame just drawn).
  function screenshot(name) {
    const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
    const file = name && /\.png$/i.test(name) ? name : `molbane-${stamp}.png`;
    canvas.toBlob((blob) => blob && download(file, blob), 'image/png');
  }
  function copy(text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
    navigator.clipboard.writeText(text).catch(() => notice(text));
    return true;
  }
  // A file chosen or dropped: copied into the game's files and handed over like a dropped file.
  function giveFile(file) {
    if (!game || !file) return;
    file.arrayBuffer().then((bytes) => {
      const name = '/tmp/' + file.name.replace(/[^\w.\-]+/g, '_');
      game.FS.writeFile(name, new Uint8Array(bytes));
      game.ccall('molbane_web_file', null, ['string'], [name]);
    });
  }
  window.addEventListener('dragover', (e) => e.preventDefault());
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files[0]) giveFile(e.dataTransfer.files[0]);
  });

  // ---- progress: one IndexedDB record with the whole store ----------------------------------
  let db = null, storeText = null, storeFailed = false, writing = false, queued = null;
  const kDb = 'molbane', kTable = 'store', kRecord = 'progress';
  function openStore() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(kDb, 1);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(kTable);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }
  async function loadStore() {
    db = await openStore();
    if (!db) {
      status.storage = 'refused';
      console.warn('molbane: the browser refuses storage here; progress will not be kept');
      return;
    }
    storeText = await new Promise((resolve) => {
      try {
        const get = db.transaction(kTable, 'readonly').objectStore(kTable).get(kRecord);
        get.onsuccess = () => resolve(get.result && typeof get.result.text === 'string' ? get.result.text : null);
        get.onerror = () => resolve(null);
      } catch (e) { resolve(null); }
    });
    status.storage = 'ready';
    // Ask the browser not to clear the site's data when space runs short; if it says no the
    // store still works, and the export below is the way to keep a copy.
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().then((granted) => { status.persisted = granted; }).catch(() => {});
  }
  // Writes go one at a time; a write asked for meanwhile replaces any still waiting, so the
  // newest snapshot always follows and each record written is complete.
  function storeWrite(text) {
    storeText = text;
    if (!db) return;
    if (writing) {
      queued = text;
      return;
    }
    writing = true;
    let tx;
    try {
      tx = db.transaction(kTable, 'readwrite', { durability: 'strict' });
      tx.objectStore(kTable).put({ text, savedAt: Date.now() }, kRecord);
    } catch (e) {
      writeDone(e);
      return;
    }
    tx.oncomplete = () => writeDone(null);
    tx.onerror = tx.onabort = () => writeDone(tx.error || new Error('aborted'));
  }
  function writeDone(error) {
    writing = false;
    if (error) {
      if (!storeFailed) console.warn('molbane: progress could not be stored:', error && error.name);
      storeFailed = true;
    } else {
      storeFailed = false;
      status.savedAt = Date.now();
    }
    if (queued !== null) {
      const next = queued;
      queued = null;
      storeWrite(next);
    }
  }
  function storeSetAside(text) {
    if (!db) return;
    try {
      const name = kRecord + '-unreadable-' + new Date().toISOString().replace(/[-:]/g, '').slice(0, 15);
      db.transaction(kTable, 'readwrite').objectStore(kTable).put({ text, savedAt: Date.now() }, name);
    } catch (e) { /* nothing more to keep it in */ }
  }
  function exportProgress() {
    download('molbane-progress.json', new Blob([storeText || '{}'], { type: 'application/json' }));
  }
  function importProgress(file) {
    file.text().then((text) => {
      let value;
      try { value = JSON.parse(text); } catch (e) { value = null; }
      if (!value || typeof value !== 'object' || Array.isArray(value)) {
        notice(localText('That file is not a Molbane progress file.', '몰베인 진행 파일이 아닙니다.'));
        return;
      }
      storeWrite(text);
      const reload = () => (writing ? setTimeout(reload, 50) : location.reload());
      reload();
    });
  }

  // ---- the page around the game ---------------------------------------------------------------
  const korean = (params.get('lang') || navigator.language || '').toLowerCase().startsWith('ko');
  const localText = (en, ko) => (korean ? ko : en);
  const copiedText = () => localText('Copied to the clipboard', '클립보드에 복사했습니다');
  const noticeBox = document.getElementById('notice');
  let noticeTimer = 0;
  function notice(text, onTap, keep) {
    noticeBox.textContent = text;
    noticeBox.hidden = false;
    noticeBox.onclick = () => {
      noticeBox.hidden = true;
      if (onTap) onTap();
    };
    clearTimeout(noticeTimer);
    if (!keep) noticeTimer = setTimeout(() => { noticeBox.hidden = true; }, 4000);
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol) || params.has('no-offline')) return;
    navigator.serviceWorker.register('sw.js').then((registration) => {
      const offer = (worker) => notice(localText('Update ready — tap to restart', '업데이트 준비 완료 — 눌러서 다시 시작'),
        () => {
          updateTaken = true;
          worker.postMessage('activate');
        }, true);
      if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
        });
      });
    }).catch((e) => console.warn('molbane: offline play is not available:', e && e.message));
    // Only a build the player chose to take reloads the page; the first install just starts
    // keeping this build for offline play.
    let updateTaken = false, reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (reloading || !updateTaken) return;
      reloading = true;
      location.reload();
    });
  }

  // The home-screen hint: the browser's own prompt where it has one, else a word on how.
  function homeScreenHint() {
    const standalone = matchMedia('(display-mode: standalone)').matches || navigator.standalone;
    if (standalone || localStorage.getItem('molbane.hintShown')) return;
    window.addEventListener('beforeinstallprompt', (e) => {
      e.preventDefault();
      notice(localText('Add Molbane to your home screen — tap here', '홈 화면에 몰베인 추가 — 여기를 누르세요'),
        () => e.prompt(), true);
      localStorage.setItem('molbane.hintShown', '1');
    });
    if (/iPhone|iPad|iPod/.test(navigator.userAgent)) {
      notice(localText('To play offline: Share, then "Add to Home Screen"', '오프라인으로 하려면: 공유 → "홈 화면에 추가"'));
      localStorage.setItem('molbane.hintShown', '1');
    }
  }

  function menu() {
    const box = document.getElementById('menu');
    document.getElementById('menu-button').onclick = () => { box.hidden = !box.hidden; };
    document.getElementById('export').onclick = () => { box.hidden = true; exportProgress(); };
    const picker = document.getElementById('import-file');
    document.getElementById('import').onclick = () => picker.click();
    picker.onchange = () => {
      box.hidden = true;
      if (picker.files[0]) importProgress(picker.files[0]);
      picker.value = '';
    };
    document.getElementById('shot').onclick = () => {
      box.hidden = true;
      if (game) game._molbane_web_screenshot_key();  // the game's own screenshot, with its notice
    };
    const words = document.getElementById('words-file');
    document.getElementById('words').onclick = () => words.click();
    words.onchange = () => {
      box.hidden = true;
      if (words.files[0]) giveFile(words.files[0]);
      words.value = '';
    };
  }

  // The address's switches as command-line arguments: ?autoplay=2&lang=en -> --autoplay 2 --lang en.
  // The page's own switches (no-offline: no service worker) stay with the page.
  const pageSwitches = new Set(['no-offline']);
  function args() {
    const out = [];
    for (const [key, value] of params) {
      if (!/^[a-z][a-z-]*$/.test(key) || pageSwitches.has(key)) continue;
      out.push('--' + key);
      if (value !== '') out.push(value);
    }
    return out;
  }

  function report(what, data) {
    if (what === 'lobby' && status.lobbyAt === null) status.lobbyAt = performance.now();
    else if (what === 'state') status.state = data;
    else if (what === 'frame') {
      const frames = roundRuns ? status.roundFrames : status.frames;  // while playing, and the rest
      frames.push(data.ms);
      if (frames.length > 5000) frames.shift();
    } else if (what === 'autoplay') status.autoplay = data;
    else if (what === 'ended') status.ended = true;
  }

  function start() {
    menu();
    registerServiceWorker();
    homeScreenHint();
    window.Module = {
      canvas,
      print: (line) => console.log(line),
      // The game's error log lines are the page's errors; its other messages are warnings.
      printErr: (line) => (/^\[error\]/.test(line) ? console.error(line) : console.warn(line)),
      preRun: [() => {
        Module.addRunDependency('molbane-store');
        loadStore().finally(() => Module.removeRunDependency('molbane-store'));
      }],
      onRuntimeInitialized: () => { game = Module; },
      onAbort: (what) => {
        status.errors.push(String(what));
        notice(localText('The game stopped: ', '게임이 멈췄습니다: ') + what, () => location.reload(), true);
      },
    };
    const script = document.createElement('script');
    script.src = 'molbane.js';
    script.onerror = () => notice(localText('The game could not be loaded', '게임을 불러올 수 없습니다'), null, true);
    document.body.appendChild(script);
  }

  return {
    start, canvasWidth: () => canvas.width, canvasHeight: () => canvas.height, drawFrame, addIcon,
    textWidth, fontMetrics, audioWanted, audioPush, speak, openUrl, share, screenshot, copy, textInput, roundPlaying, report,
    storeSnapshot: () => storeText, storeWrite, storeSetAside, storeUsable: () => db !== null && !storeFailed,
    arguments: args, locale: () => (navigator.languages && navigator.languages[0]) || navigator.language || '',
  };
})();

MolbaneWeb.start();
