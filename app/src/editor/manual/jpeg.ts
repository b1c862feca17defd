// Pages and photos as the JPEG images a request carries: the longer side at most 1568 px,
// on white, and a Base64 text of at most 2,000,000 characters, found by stepping down a
// ladder of qualities and then of sizes.

export const kLongestSide = 1568;
export const kMaxBase64 = 2_000_000;

/** [quality, scale of the fitted size] in the order they are tried. */
export const kJpegLadder: ReadonlyArray<readonly [number, number]> = [
  [0.85, 1],
  [0.75, 1],
  [0.65, 1],
  [0.5, 1],
  [0.35, 1],
  [0.35, 0.75],
  [0.35, 0.5],
];

/** The size that fits `longest` on the longer side, never enlarged, at least 1 px each way. */
export function fittedSize(width: number, height: number, longest = kLongestSide): [number, number] {
  const factor = Math.min(1, longest / Math.max(width, height, 1));
  return [Math.max(1, Math.round(width * factor)), Math.max(1, Math.round(height * factor))];
}

/** The first rung whose Base64 fits, or null when none does (or encoding fails). */
export function climbLadder(encode: (quality: number, scale: number) => string | null): string | null {
  for (const [quality, scale] of kJpegLadder) {
    const base64 = encode(quality, scale);
    if (base64 !== null && base64.length <= kMaxBase64) return base64;
  }
  return null;
}

function encodeSource(source: CanvasImageSource, width: number, height: number): string | null {
  const [fitWidth, fitHeight] = fittedSize(width, height);
  const canvas = document.createElement("canvas");
  return climbLadder((quality, scale) => {
    canvas.width = Math.max(1, Math.round(fitWidth * scale));
    canvas.height = Math.max(1, Math.round(fitHeight * scale));
    const context = canvas.getContext("2d");
    if (!context) return null;
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
    const url = canvas.toDataURL("image/jpeg", quality);
    return url.startsWith("data:image/jpeg;base64,") ? url.slice(url.indexOf(",") + 1) : null;
  });
}

/** A rendered page as JPEG Base64 text, or null. */
export function canvasToJpeg(canvas: HTMLCanvasElement): string | null {
  return encodeSource(canvas, canvas.width, canvas.height);
}

async function decodeImage(file: Blob): Promise<{ source: CanvasImageSource; width: number; height: number; close(): void }> {
  if (typeof createImageBitmap === "function") {
    try {
      const bitmap = await createImageBitmap(file);
      return { source: bitmap, width: bitmap.width, height: bitmap.height, close: () => bitmap.close() };
    } catch {
      // Some image types decode only through an image element.
    }
  }
  const url = await new Promise<string>((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
  const image = new Image();
  image.src = url;
  await image.decode();
  return { source: image, width: image.naturalWidth, height: image.naturalHeight, close: () => undefined };
}

/** A photo as JPEG Base64 text, or null when it cannot be loaded or encoded. */
export async function photoToJpeg(file: Blob): Promise<string | null> {
  try {
    const image = await decodeImage(file);
    try {
      if (image.width < 1 || image.height < 1) return null;
      return encodeSource(image.source, image.width, image.height);
    } finally {
      image.close();
    }
  } catch {
    return null;
  }
}
