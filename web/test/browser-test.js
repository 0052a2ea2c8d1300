// The page in Debian's chromium, headless, driven over the DevTools protocol:
//   node browser-test.js URL ARTEFACT_DIR SOLUTION_FILE
// Checks the splash and its CONTINUE, PLAY opening the level selection, level 1 replayed from
// the query string ending won with three stars, the star kept after the tab is closed and
// opened again, a hidden tab pausing a level, two thumbs pressed at once, a gamepad, a cut or
// damaged asset package, storage full, and a refused or granted notification permission.
// Screenshots go to ARTEFACT_DIR.
"use strict";
const fs = require("fs");
const path = require("path");
const { launchChromium } = require("./chromium");

const [base, artefacts, solutionFile] = process.argv.slice(2);
if (!base || !artefacts || !solutionFile) {
  console.error("usage: node browser-test.js URL ARTEFACT_DIR SOLUTION_FILE");
  process.exit(2);
}
fs.mkdirSync(artefacts, { recursive: true });

const results = [];
function check(name, ok, detail) {
  results.push({ name, ok });
  console.log((ok ? "ok     " : "FAILED ") + name + (detail ? " (" + detail + ")" : ""));
}

// Lines the page writes to the console, kept per page, with a way to wait for one.
function watch(page, label) {
  const lines = [];
  const waiters = [];
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    fs.appendFileSync(path.join(artefacts, label + ".console.txt"), text + "\n");
    for (const w of waiters.slice()) if (w.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
  });
  // The page's visibility and full-screen changes, for the console artefact.
  page.evaluateOnNewDocument(() => {
    document.addEventListener("visibilitychange", () => console.log("test: visibility " + document.visibilityState));
    document.addEventListener("fullscreenchange", () => console.log("test: full screen " + !!document.fullscreenElement));
  });
  page.on("pageerror", (e) => fs.appendFileSync(path.join(artefacts, label + ".console.txt"), "pageerror: " + e.message + "\n"));
  return {
    lines,
    waitFor(re, ms) {
      const seen = lines.find((l) => re.test(l));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const w = { test: (t) => re.test(t), resolve };
        waiters.push(w);
        setTimeout(() => reject(new Error("no console line " + re + " in " + ms + " ms")), ms);
      });
    },
  };
}

async function widget(page, name) {
  return page.evaluate((n) => {
    if (!window.Module || !Module.leapPage) return null;
    return Module.ccall("leap_widget_on_screen", "number", ["number", "string"], [Module.leapPage, n])
      ? Module.leapWidgetRect : null;
  }, name);
}

async function waitForWidget(page, name, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const r = await widget(page, name);
    if (r) return r;
    await new Promise((res) => setTimeout(res, 100));
  }
  return null;
}

async function touch(page, rect) {
  await page.touchscreen.tap(rect.x + rect.w / 2, rect.y + rect.h / 2);
}

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Level 1's stars as the saved game in the browser's store holds them.
async function storedStarsOfLevel1(page) {
  return page.evaluate(() => {
    try {
      return JSON.parse(Module.FS.readFile("/data/prefs.json", { encoding: "utf8" })).ints.starsLevel_1;
    } catch (e) {
      return "unreadable: " + e;
    }
  });
}

async function playerAt(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.leapPage) return null;
    return Module.ccall("leap_object_position", "number", ["number", "string"], [Module.leapPage, "Player"])
      ? Module.leapObjectPosition : null;
  });
}

const pause = (ms) => new Promise((res) => setTimeout(res, ms));

// Escape, once the menu has come in, until the exit dialog shows; then its YES.
async function exitThroughDialog(page) {
  const again = await waitForWidget(page, "SplashContinueButton", 30000);
  if (again) await touch(page, again);
  await waitForWidget(page, "PlayButton", 10000);
  // Held for a few frames: a key pressed and let go within one frame is not seen.
  let yes = null;
  for (let i = 0; i < 10 && !yes; ++i) {
    await pause(500);
    await page.keyboard.down("Escape");
    await pause(150);
    await page.keyboard.up("Escape");
    yes = await waitForWidget(page, "ExitYesButton", 1000);
  }
  if (yes) await touch(page, yes);
  return !!yes;
}

// Level 1 from its start, once play has begun (the pause button shows).
async function levelInPlay(page, query, log) {
  await page.goto(base + "?scene=1" + query, { waitUntil: "load" });
  await log.waitFor(/^leapling: scene 1$/, 20000);
  return waitForWidget(page, "PauseButton", 30000);
}

// The hero's path from when `act` runs: how far right it went and how high it rose, watched
// until `enough` says so or `ms` have passed (a loaded machine plays fewer frames a second).
async function heroMoves(page, act, enough, ms) {
  const start = await playerAt(page);
  if (!start) return null;
  await act();
  let right = 0, up = 0;
  for (const end = Date.now() + ms; Date.now() < end && !enough({ right, up });) {
    await pause(40);
    const p = await playerAt(page);
    if (!p) continue;
    right = Math.max(right, p.x - start.x);
    up = Math.max(up, p.y - start.y);
  }
  return { right, up };
}

async function until(test, ms) {
  for (const end = Date.now() + ms; Date.now() < end;) {
    if (await test()) return true;
    await pause(100);
  }
  return false;
}

(async () => {
  const chromium = await launchChromium();
  const browser = chromium.browser;
  try {
    // The exit dialog's YES: a page cannot close its tab, so it stops on a still screen.
    let page = await browser.newPage();
    let log = watch(page, "exit");
    // In full screen Escape belongs to the browser (and headless chromium then calls the page
    // hidden): this tab is one where the browser allows no full screen.
    await page.evaluateOnNewDocument(() => { Element.prototype.requestFullscreen = undefined; });
    await page.goto(base, { waitUntil: "load" });
    const yes = await exitThroughDialog(page);
    let stopped = false;
    try {
      await log.waitFor(/^leapling: stopped: You may close this tab\.$/, 10000);
      stopped = await page.evaluate(() => !document.getElementById("stopped").hidden);
    } catch (e) {
      console.log(e.message);
    }
    await page.screenshot({ path: path.join(artefacts, "exit-stopped.png") });
    check("the exit dialog's YES leaves a still screen saying the tab may be closed", yes && stopped);
    await page.close();

    // The splash, its pop-up, CONTINUE, then PLAY.
    page = await browser.newPage();
    log = watch(page, "menus");
    await page.goto(base, { waitUntil: "load" });
    await log.waitFor(/^leapling: scene /, 20000);
    const cont = await waitForWidget(page, "SplashContinueButton", 30000);
    await page.screenshot({ path: path.join(artefacts, "splash.png") });
    check("the splash shows its pop-up with SplashContinueButton", !!cont);
    if (cont) await touch(page, cont);
    const play = await waitForWidget(page, "PlayButton", 10000);
    await page.screenshot({ path: path.join(artefacts, "main-menu.png") });
    check("a touch on SplashContinueButton reveals the main menu", !!play);
    if (play) await touch(page, play);
    const level1 = await waitForWidget(page, "LevelButton1", 10000);
    await page.screenshot({ path: path.join(artefacts, "level-selection.png") });
    check("a touch at PLAY opens the level selection", !!level1);
    await page.close();

    // Level 1 replayed from the query string; the tab closes 200 ms after the win's line.
    page = await browser.newPage();
    log = watch(page, "level1");
    const script = fs.readFileSync(solutionFile, "utf8");
    await page.goto(base + "?scene=1&input=" + encodeURIComponent(script), { waitUntil: "load" });
    let summary = null;
    try {
      summary = JSON.parse(await log.waitFor(/^\{"summary":true/, 120000));
    } catch (e) {
      console.log(e.message);
    }
    await new Promise((res) => setTimeout(res, 200));
    await page.screenshot({ path: path.join(artefacts, "level1-won.png") });
    await page.close();
    check("level 1 from ?scene=1&input= ends won with 3 stars",
      summary && summary.result === "won" && summary.stars === 3, JSON.stringify(summary));

    // Opened again: the star is in the browser's store.
    page = await browser.newPage();
    log = watch(page, "reopened");
    await page.goto(base, { waitUntil: "load" });
    await log.waitFor(/^leapling: scene /, 20000);
    const stars = await storedStarsOfLevel1(page);
    check("the star survives closing the tab and opening it again", stars === 3, "starsLevel_1=" + stars);
    await page.close();

    // A hidden tab pauses a level.
    page = await browser.newPage();
    log = watch(page, "hidden");
    await page.goto(base + "?scene=1", { waitUntil: "load" });
    await log.waitFor(/^leapling: scene 1$/, 20000);
    // The level gets ready before play starts, and outside play a trip to the background
    // changes nothing: hide and show the tab until play has begun, for at most 30 s.
    const before = await widget(page, "PausedMenuButton");
    let paused = null;
    for (const end = Date.now() + 30000; !paused && Date.now() < end;) {
      await new Promise((res) => setTimeout(res, 500));
      if (!(await widget(page, "PauseButton"))) continue;
      await setHidden(page, true);
      await new Promise((res) => setTimeout(res, 200));
      await setHidden(page, false);
      paused = await waitForWidget(page, "PausedMenuButton", 1000);
    }
    await page.screenshot({ path: path.join(artefacts, "hidden-paused.png") });
    check("a hidden tab pauses the level", !before && !!paused);
    await page.close();

    // Two thumbs at once: RIGHT and JUMP pressed by one touch event with two points.
    // Headless chromium calls a page hidden once it goes full screen, which pauses the level
    // under the thumbs: these tabs allow no full screen.
    const noFullScreen = () => { Element.prototype.requestFullscreen = undefined; };
    page = await browser.newPage();
    log = watch(page, "two-thumbs");
    await page.evaluateOnNewDocument(noFullScreen);
    let moved = null;
    if (await levelInPlay(page, "&LEAPLING_TOUCH_CONTROLS=on", log)) {
      const right = await waitForWidget(page, "RightButton", 5000);
      const jump = await waitForWidget(page, "JumpButton", 5000);
      const cdp = await page.target().createCDPSession();
      const point = (r, id) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2, id });
      if (right && jump) {
        moved = await heroMoves(page, () => cdp.send("Input.dispatchTouchEvent",
          { type: "touchStart", touchPoints: [point(right, 1), point(jump, 2)] }),
          (m) => m.right > 1 && m.up > 1, 5000);
        await page.screenshot({ path: path.join(artefacts, "two-thumbs.png") });
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      }
    }
    check("two thumbs pressed at once both act: the hero runs right and jumps",
      !!moved && moved.right > 1 && moved.up > 1, JSON.stringify(moved));
    await page.close();

    // A gamepad through the browser's gamepad support: the d-pad runs, A jumps, and the thumb
    // buttons a touch brought up go away once the pad is used.
    page = await browser.newPage();
    log = watch(page, "gamepad");
    await page.evaluateOnNewDocument(noFullScreen);
    await page.evaluateOnNewDocument(() => {
      const pad = {
        id: "Test pad", index: 0, connected: true, mapping: "standard", timestamp: 1,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      navigator.getGamepads = () => [pad, null, null, null];
      window.testPad = (button, down) => {
        pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp += 1;
      };
      window.testPadConnect = () => {
        const e = new Event("gamepadconnected");
        e.gamepad = pad;
        window.dispatchEvent(e);
      };
    });
    let padRun = null, padJump = null, thumbsBefore = false, thumbsAfter = true;
    if (await levelInPlay(page, "", log)) {
      // A touch away from every button brings the thumbs up.
      await page.touchscreen.tap(page.viewport().width / 2, page.viewport().height / 2);
      thumbsBefore = !!(await waitForWidget(page, "RightButton", 3000));
      await page.evaluate(() => testPadConnect());
      await pause(300);
      padRun = await heroMoves(page, () => page.evaluate(() => testPad(15, true)), (m) => m.right > 1, 5000);
      await page.evaluate(() => testPad(15, false));
      await pause(300);
      padJump = await heroMoves(page, () => page.evaluate(() => testPad(0, true)), (m) => m.up > 1, 5000);
      await page.evaluate(() => testPad(0, false));
      thumbsAfter = !(await until(async () => !(await widget(page, "RightButton")), 3000));
      await page.screenshot({ path: path.join(artefacts, "gamepad.png") });
    }
    check("a gamepad's d-pad runs the hero and its A jumps",
      !!padRun && padRun.right > 1 && !!padJump && padJump.up > 1, JSON.stringify({ padRun, padJump }));
    check("the thumb buttons a touch showed are hidden once the pad is used", thumbsBefore && !thumbsAfter,
      "before " + thumbsBefore + ", after " + thumbsAfter);
    await page.close();

    // A cut or damaged asset package stops on a message before the game starts.
    const data = Buffer.from(await (await fetch(base + "leapling.data")).arrayBuffer());
    const flipped = Buffer.from(data);
    flipped[flipped.length >> 1] ^= 0x5a;
    for (const [label, body] of [["cut", data.subarray(0, data.length >> 1)], ["damaged", flipped]]) {
      page = await browser.newPage();
      log = watch(page, "package-" + label);
      await page.setRequestInterception(true);
      page.on("request", (r) => {
        if (r.url().endsWith("/leapling.data")) r.respond({ status: 200, contentType: "application/octet-stream", body });
        else r.continue();
      });
      await page.goto(base, { waitUntil: "load" });
      let line = null;
      try {
        line = await log.waitFor(/did not arrive whole/, 10000);
      } catch (e) {
        console.log(e.message);
      }
      const shown = await page.evaluate(() => {
        const still = document.getElementById("stopped");
        return still.hidden ? null : still.textContent;
      });
      const started = await page.evaluate(() => !!(window.Module && Module.leapPage));
      await page.screenshot({ path: path.join(artefacts, "package-" + label + ".png") });
      check("a " + label + " asset package stops on a message naming it, the game not started",
        !!line && !!shown && /leapling\.data/.test(shown) && !started, shown || "no message");
      await page.close();
    }

    // Storage full: the save fails with a message, and what the store held is kept.
    page = await browser.newPage();
    log = watch(page, "storage-full");
    await page.evaluateOnNewDocument(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
      Element.prototype.requestFullscreen = undefined;
    });
    await page.goto(base, { waitUntil: "load" });
    await exitThroughDialog(page);
    let refused = null;
    try {
      refused = await log.waitFor(/the saved game could not be stored in the browser/, 10000);
    } catch (e) {
      console.log(e.message);
    }
    const told = await page.evaluate(() => {
      const box = document.getElementById("message");
      return box.hidden ? null : box.textContent;
    });
    await page.screenshot({ path: path.join(artefacts, "storage-full.png") });
    await page.close();
    page = await browser.newPage();
    log = watch(page, "after-storage-full");
    await page.goto(base, { waitUntil: "load" });
    await log.waitFor(/^leapling: scene /, 20000);
    const kept = await storedStarsOfLevel1(page);
    check("storage full: the failed save is reported on the page and the stored star is kept",
      !!refused && !!told && kept === 3, (told || "no message") + "; starsLevel_1=" + kept);
    await page.close();

    // Notifications: with the permission refused the game shows its own toast; granted, the
    // browser's notification instead.
    for (const permission of ["denied", "granted"]) {
      page = await browser.newPage();
      log = watch(page, "notifications-" + permission);
      await page.evaluateOnNewDocument((p) => {
        window.testShown = [];
        function FakeNotification(title, options) { window.testShown.push(title); this.close = () => {}; }
        FakeNotification.permission = p;
        FakeNotification.requestPermission = () => Promise.resolve(p);
        window.Notification = FakeNotification;
      }, permission);
      await page.goto(base, { waitUntil: "load" });
      await waitForWidget(page, "SplashContinueButton", 30000);
      // The launch reminder goes one way or the other within a few seconds.
      await until(async () => log.lines.some((l) => /toast: /.test(l)) ||
        (await page.evaluate(() => window.testShown.length)) > 0, 10000);
      await pause(500);
      const toast = log.lines.some((l) => /toast: /.test(l));
      const shownByBrowser = await page.evaluate(() => window.testShown.slice());
      check("notification permission " + permission + ": " +
        (permission == "denied" ? "the game's own toast, no browser notification" : "the browser's notification, no toast"),
        permission == "denied" ? toast && shownByBrowser.length == 0 : !toast && shownByBrowser.length > 0,
        "toast " + toast + ", browser " + JSON.stringify(shownByBrowser));
      await page.close();
    }

  } finally {
    await chromium.close();
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
