// The bundled faces, loaded before the page's first paint where the interface is drawn in them
// (off the Mac and Windows). They come in with "swap": the first paint drew a fallback face, and
// when their files had come and been decoded WebKit laid out and painted the whole page again,
// a block of 100-150 ms without a GPU with the window already on screen.

// One sample each of what the interface draws: each variable face is one file per script.
const FACES = ['13px "Inter Variable"', '12px "Geist Mono Variable"'];
const SAMPLE = "Aa";

/** Resolves once the faces are in, or failed, or after `timeoutMs`: a face that never comes holds nothing. */
export async function loadInterfaceFaces(timeoutMs = 1500): Promise<void> {
  if (typeof document === "undefined" || !document.fonts || document.documentElement.dataset.platform !== "other") return;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<void>((resolve) => {
    timer = setTimeout(resolve, timeoutMs);
  });
  try {
    await Promise.race([Promise.all(FACES.map((face) => document.fonts.load(face, SAMPLE))), late]);
  } catch (error) {
    console.warn("Could not load the interface's faces:", error);
  } finally {
    clearTimeout(timer);
  }
}
