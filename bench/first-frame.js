// Time from page load to the splash's first drawn frame, in Debian's headless chromium:
//   node bench/first-frame.js URL RUNS
// Each run is a first visit (a fresh profile, nothing cached). Prints one figure a line, in ms
// since navigation start, as the page reports it in its "first frame drawn" console line.
"use strict";
const { launchChromium } = require("../web/test/chromium");

const [url, runsText] = process.argv.slice(2);
const runs = Number(runsText);
if (!url || !(runs > 0)) {
  console.error("usage: node bench/first-frame.js URL RUNS");
  process.exit(2);
}

async function once() {
  const chromium = await launchChromium();
  try {
    const page = await chromium.browser.newPage();
    let timer;
    const drawn = new Promise((resolve, reject) => {
      page.on("console", (m) => {
        const hit = /first frame drawn at ([0-9.]+) ms/.exec(m.text());
        if (hit) resolve(Number(hit[1]));
      });
      timer = setTimeout(() => reject(new Error("no first frame in 60 s")), 60000);
    });
    await page.goto(url);
    try {
      return await drawn;
    } finally {
      clearTimeout(timer);
    }
  } finally {
    await chromium.close();
  }
}

(async () => {
  for (let i = 0; i < runs; ++i) console.log((await once()).toFixed(1));
})().catch((e) => {
  console.error("first-frame: " + e.message);
  process.exit(1);
});
