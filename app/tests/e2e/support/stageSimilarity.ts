// How alike two screenshots of the window are over the stage's canvas: the structural
// similarity (SSIM) of their brightness, computed by the page itself on both pictures. 1 is
// the same picture; blocks, lost detail and shifted edges lower it. A picture drawn at a low
// resolution compared with the same drawn at full resolution measures how blocky it looks.
import type { Session } from "./webdriver";

// Windows of 8 × 8 pixels, every 4 pixels, over the canvas's area (its border left out).
export function stageSimilarity(session: Pick<Session, "executeAsync">, a: Buffer, b: Buffer): Promise<number> {
  return session.executeAsync<number>(
    `const done = arguments[arguments.length - 1];
     const load = (png) => new Promise((ok, fail) => { const i = new Image(); i.onload = () => ok(i); i.onerror = fail; i.src = "data:image/png;base64," + png; });
     const r = document.querySelector(".editor-stage canvas").getBoundingClientRect();
     const x0 = Math.ceil(r.left) + 2, y0 = Math.ceil(r.top) + 2, w = Math.floor(r.width) - 4, h = Math.floor(r.height) - 4;
     const luma = (image) => {
       const c = document.createElement("canvas"); c.width = image.width; c.height = image.height;
       const g = c.getContext("2d"); g.drawImage(image, 0, 0);
       const d = g.getImageData(x0, y0, w, h).data; const out = new Float32Array(w * h);
       for (let i = 0; i < out.length; i++) out[i] = 0.299 * d[i * 4] + 0.587 * d[i * 4 + 1] + 0.114 * d[i * 4 + 2];
       return out;
     };
     Promise.all([load(arguments[0]), load(arguments[1])]).then(([ia, ib]) => {
       const p = luma(ia), q = luma(ib); const C1 = (0.01 * 255) ** 2, C2 = (0.03 * 255) ** 2, N = 64;
       let sum = 0, windows = 0;
       for (let y = 0; y + 8 <= h; y += 4) for (let x = 0; x + 8 <= w; x += 4) {
         let sp = 0, sq = 0, spp = 0, sqq = 0, spq = 0;
         for (let j = 0; j < 8; j++) for (let i = 0; i < 8; i++) { const k = (y + j) * w + x + i; const u = p[k], v = q[k]; sp += u; sq += v; spp += u * u; sqq += v * v; spq += u * v; }
         const mp = sp / N, mq = sq / N, vp = spp / N - mp * mp, vq = sqq / N - mq * mq, cpq = spq / N - mp * mq;
         sum += ((2 * mp * mq + C1) * (2 * cpq + C2)) / ((mp * mp + mq * mq + C1) * (vp + vq + C2)); windows++;
       }
       done(windows ? sum / windows : NaN);
     }, () => done(NaN));`,
    a.toString("base64"),
    b.toString("base64"),
  );
}
