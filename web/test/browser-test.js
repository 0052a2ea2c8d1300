// The page in Debian's chromium, headless, driven over the DevTools protocol:
//   node browser-test.js URL ARTEFACT_DIR SOLUTION_FILE
// Checks the splash and its CONTINUE, PLAY opening the level selection, level 1 replayed from
// the query string ending won with three stars, the star kept after the tab is closed and
// opened again, and a hidden tab pausing a level. Screenshots go to ARTEFACT_DIR.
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
    const again = await waitForWidget(page, "SplashContinueButton", 30000);
    if (again) await touch(page, again);
    await waitForWidget(page, "PlayButton", 10000);
    // Escape held for a few frames, once the menu has come in, until the dialog shows.
    let yes = null;
    for (let i = 0; i < 10 && !yes; ++i) {
      await new Promise((res) => setTimeout(res, 500));
      await page.keyboard.down("Escape");
      await new Promise((res) => setTimeout(res, 150));
      await page.keyboard.up("Escape");
      yes = await waitForWidget(page, "ExitYesButton", 1000);
    }
    if (yes) await touch(page, yes);
    let stopped = false;
    try {
      await log.waitFor(/^leapling: stopped: You may close this tab\.$/, 10000);
      stopped = await page.evaluate(() => !document.getElementById("stopped").hidden);
    } catch (e) {
      console.log(e.message);
    }
    await page.screenshot({ path: path.join(artefacts, "exit-stopped.png") });
    check("the exit dialog's YES leaves a still screen saying the tab may be closed", !!yes && stopped);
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
    const stars = await page.evaluate(() => {
      try {
        return JSON.parse(Module.FS.readFile("/data/prefs.json", { encoding: "utf8" })).ints.starsLevel_1;
      } catch (e) {
        return "unreadable: " + e;
      }
    });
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
