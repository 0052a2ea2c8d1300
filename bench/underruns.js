// Audio buffer underruns over a level with music, in Debian's headless chromium:
//   node bench/underruns.js URL SCENE SCRIPT_FILE
// Plays the level from ?scene=&input= with the sound started by a touch, until the run's
// summary line; prints the run's seconds of play and the last underrun count the page reported.
"use strict";
const fs = require("fs");
const { launchChromium } = require("../web/test/chromium");

const [url, scene, scriptFile] = process.argv.slice(2);
if (!url || !scene || !scriptFile) {
  console.error("usage: node bench/underruns.js URL SCENE SCRIPT_FILE");
  process.exit(2);
}

(async () => {
  const chromium = await launchChromium();
  try {
    const page = await chromium.browser.newPage();
    // Full screen makes headless chromium call the page hidden, which pauses the level.
    await page.evaluateOnNewDocument(() => { Element.prototype.requestFullscreen = undefined; });
    let underruns = 0, summary = null, resolveDone;
    const done = new Promise((resolve) => (resolveDone = resolve));
    page.on("console", (m) => {
      const text = m.text();
      const hit = /audio: ([0-9]+) buffer underruns so far/.exec(text);
      if (hit) underruns = Number(hit[1]);
      if (/^\{"summary":true/.test(text)) {
        summary = JSON.parse(text);
        resolveDone();
      }
    });
    const script = fs.readFileSync(scriptFile, "utf8");
    await page.goto(url + "?scene=" + encodeURIComponent(scene) + "&input=" + encodeURIComponent(script));
    // Browsers start sound only after a gesture: a touch where no button is.
    await new Promise((res) => setTimeout(res, 1000));
    await page.touchscreen.tap(640, 360);
    let timer;
    const timeout = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error("no summary in 300 s")), 300000)));
    await Promise.race([done, timeout]);
    clearTimeout(timer);  // else it holds the process open for the rest of the 300 s
    // The count is reported when it changes, a frame or so late.
    await new Promise((res) => setTimeout(res, 500));
    // The game's fixed step is 1/50 s.
    console.log((summary.frames / 50).toFixed(1) + " " + underruns);
  } finally {
    await chromium.close();
  }
})().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
