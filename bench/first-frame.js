// Time from page load to the splash's first drawn frame, in Debian's headless chromium:
//   node bench/first-frame.js URL RUNS
// Each run is a first visit (a fresh profile, nothing cached). Prints one figure a line, in ms
// since navigation start, as the page reports it in its "first frame drawn" console line.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [url, runsText] = process.argv.slice(2);
const runs = Number(runsText);
if (!url || !(runs > 0)) {
  console.error("usage: node bench/first-frame.js URL RUNS");
  process.exit(2);
}

async function once() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "leapling-bench-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + profile];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
    defaultViewport: { width: 1280, height: 720, hasTouch: true } });
  try {
    const page = await browser.newPage();
    const drawn = new Promise((resolve, reject) => {
      page.on("console", (m) => {
        const hit = /first frame drawn at ([0-9.]+) ms/.exec(m.text());
        if (hit) resolve(Number(hit[1]));
      });
      setTimeout(() => reject(new Error("no first frame in 60 s")), 60000);
    });
    await page.goto(url);
    return await drawn;
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  for (let i = 0; i < runs; ++i) console.log((await once()).toFixed(1));
})().catch((e) => {
  console.error("first-frame: " + e.message);
  process.exit(1);
});
