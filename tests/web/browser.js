// What the browser tests share: a static server for the built site on
// 127.0.0.1, Debian's chromium driven over the DevTools protocol
// (puppeteer-core; no browser is ever downloaded), the game's probe, real
// pointer events in design points, and screenshots compared with the
// desktop build's.
"use strict";
const fs = require("fs");
const path = require("path");
const http = require("http");
const { spawn, execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { PNG } = require("pngjs");

const DESIGN = { w: 800, h: 480 };

function chromiumPath() {
  if (process.env.SHARPEYES_CHROMIUM) return process.env.SHARPEYES_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error("no chromium on PATH (set SHARPEYES_CHROMIUM)");
}

// Serves `folder` on a free port of 127.0.0.1.
async function serve(folder) {
  const server = spawn("python3", ["-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
                       { stdio: ["ignore", "pipe", "pipe"] });
  const port = await new Promise((resolve, reject) => {
    let text = "";
    const look = (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolve(Number(m[1]));
    };
    server.stdout.on("data", look);
    server.stderr.on("data", () => {});
    server.on("exit", (code) => reject(new Error("the static server ended (" + code + ")")));
    setTimeout(() => reject(new Error("the static server did not start")), 10000);
  });
  return { url: `http://127.0.0.1:${port}/`, close: () => server.kill() };
}

async function launch(userDataDir) {
  const args = ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--autoplay-policy=no-user-gesture-required",
                // A page in the background is still drawn: the tests watch it.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", `--window-size=${DESIGN.w},${DESIGN.h}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), headless: "new", args, userDataDir,
                            defaultViewport: { width: DESIGN.w, height: DESIGN.h } });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class GamePage {
  constructor(page, shotsDir) {
    this.page = page;
    this.shotsDir = shotsDir;
    this.log = [];
    page.on("console", (m) => this.log.push(m.text()));
    page.on("pageerror", (e) => this.log.push("page error: " + e.message));
  }
  async open(url) {
    await this.page.goto(url);
    await this.waitFor(() => this.page.evaluate(() => !!(window.sharpeyesPage && window.sharpeyesPage.ready)), 30,
                       "the page loads its code and content");
  }
  async probe() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall("sharpeyes_probe", "string", [], [])));
  }
  // Polls `check` (async, truthy when done) every 100 ms for at most `seconds`.
  async waitFor(check, seconds, what) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      let value;
      try { value = await check(); } catch (e) { value = undefined; }
      if (value) return value;
      if (Date.now() > until) throw new Error(`waited ${seconds} s for: ${what}\n` + this.log.slice(-15).join("\n"));
      await sleep(100);
    }
  }
  async waitForScreen(name, seconds) {
    return this.waitFor(async () => { const p = await this.probe(); return p.screen === name && p; }, seconds,
                        `the ${name} screen`);
  }
  // A design point (origin lower left) in the page's CSS pixels, through the
  // game's letterboxing of the canvas.
  async toPage(x, y) {
    const box = await this.page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    const scale = Math.min(box.w / DESIGN.w, box.h / DESIGN.h);
    const ox = box.x + (box.w - DESIGN.w * scale) / 2, oy = box.y + (box.h - DESIGN.h * scale) / 2;
    return { x: ox + x * scale, y: oy + (DESIGN.h - y) * scale };
  }
  // A click of the mouse (press, a frame, release), as a player's.
  async tap(point) {
    const p = await this.toPage(point[0], point[1]);
    await this.page.mouse.move(p.x, p.y);
    await this.page.mouse.down();
    await sleep(50);
    await this.page.mouse.up();
  }
  async touchTap(point) {
    const p = await this.toPage(point[0], point[1]);
    await this.page.touchscreen.tap(p.x, p.y);
  }
  async shot(name) {
    const file = path.join(this.shotsDir, name + ".png");
    await this.page.screenshot({ path: file });
    return file;
  }
}

// Mean difference of two pictures of the same size, 0..255 over every
// channel; writes a picture of where they differ to `diffFile`.
function compareShots(fileA, fileB, diffFile) {
  const a = PNG.sync.read(fs.readFileSync(fileA)), b = PNG.sync.read(fs.readFileSync(fileB));
  if (a.width !== b.width || a.height !== b.height)
    return { mean: 255, note: `sizes differ: ${a.width}x${a.height} against ${b.width}x${b.height}` };
  const diff = new PNG({ width: a.width, height: a.height });
  let total = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d += Math.abs(a.data[i + c] - b.data[i + c]);
    total += d / 3;
    const v = Math.min(255, d);
    diff.data[i] = v; diff.data[i + 1] = v >> 1; diff.data[i + 2] = 0; diff.data[i + 3] = 255;
  }
  fs.writeFileSync(diffFile, PNG.sync.write(diff));
  return { mean: total / (a.width * a.height) };
}

module.exports = { serve, launch, GamePage, compareShots, sleep, DESIGN };
