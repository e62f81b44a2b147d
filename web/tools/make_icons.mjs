// Draws the home-screen icons from web/page/icons/icon.svg with the system's Chromium:
//
//   NODE_PATH=DIR/node_modules node web/tools/make_icons.mjs
//
// icon-192.png and icon-512.png are the icon as it is; icon-maskable-512.png keeps the
// drawing inside the middle 80 % on a full square, as launchers that cut their own shape
// want. Run it after changing the drawing and commit the pictures.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(path.join(process.env.NODE_PATH || '.', 'x.js'));
const puppeteer = require('puppeteer-core');

const icons = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../page/icons');
const svg = fs.readFileSync(path.join(icons, 'icon.svg'), 'utf8');
const source = `data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}`;

const browser = await puppeteer.launch({
  executablePath: process.env.BAYLINE_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox'],
});
try {
  const page = await browser.newPage();
  const draw = async (file, size, maskable) => {
    await page.setViewport({ width: size, height: size });
    const inset = maskable ? Math.round(size * 0.1) : 0;
    await page.setContent(`<body style="margin:0;background:${maskable ? '#262b36' : 'transparent'}">
      <img src="${source}" style="position:absolute;left:${inset}px;top:${inset}px;width:${size - 2 * inset}px;height:${size - 2 * inset}px">
      </body>`);
    await page.evaluate(() => document.querySelector('img').decode());
    await page.screenshot({ path: path.join(icons, file), omitBackground: !maskable });
  };
  await draw('icon-192.png', 192, false);
  await draw('icon-512.png', 512, false);
  await draw('icon-maskable-512.png', 512, true);
} finally {
  await browser.close();
}
