// The QR decoder, off the page's main thread: the page posts camera frames (a bitmap), this
// worker answers with the code's text or null. The browser's own barcode detector where it has
// one; zxing-wasm (served from this site) otherwise, loaded at the first frame.
'use strict';
let zxing = null, detector = null, canvas = null;

async function decoder() {
  if (detector || zxing) return;
  if (self.BarcodeDetector) {
    try {
      const formats = await self.BarcodeDetector.getSupportedFormats();
      if (formats.includes('qr_code')) { detector = new self.BarcodeDetector({ formats: ['qr_code'] }); return; }
    } catch (e) { /* fall back to zxing */ }
  }
  importScripts('vendor/zxing-reader.js');
  self.ZXingWASM.prepareZXingModule({
    overrides: { locateFile: (path, prefix) => (path.endsWith('.wasm') ? new URL('vendor/' + path, self.location.href).href : prefix + path) },
    fireImmediately: true,
  });
  zxing = self.ZXingWASM;
}

function pixels(frame) {
  if (!canvas || canvas.width !== frame.width || canvas.height !== frame.height) canvas = new OffscreenCanvas(frame.width, frame.height);
  const g = canvas.getContext('2d', { willReadFrequently: true });
  g.drawImage(frame, 0, 0);
  return g.getImageData(0, 0, frame.width, frame.height);
}

async function decode(frame) {
  await decoder();
  if (detector) {
    const found = await detector.detect(frame);
    return found.length ? found[0].rawValue : null;
  }
  const image = frame instanceof ImageData ? frame : pixels(frame);
  const results = await zxing.readBarcodes(image, { formats: ['QRCode'], maxNumberOfSymbols: 1, tryHarder: true });
  const hit = results.find((r) => r.isValid && r.text);
  return hit ? hit.text : null;
}

self.onmessage = async (e) => {
  const { id, frame } = e.data;
  const t0 = performance.now();
  try {
    const text = await decode(frame);
    self.postMessage({ id, text, ms: performance.now() - t0, by: detector ? 'detector' : 'zxing' });
  } catch (err) {
    self.postMessage({ id, error: String(err && err.message || err) });
  } finally {
    if (frame && frame.close) frame.close();
  }
};
