// Reading the real program's window: its screenshot drawn into a canvas of the page itself,
// so a test can measure colours without an image library.
import type { ProgramInTest } from "./useProgram";

/**
 * Runs `measure` in the page on the window's screenshot drawn into a canvas (at its own size,
 * or scaled to width × height); `measure` sees the canvas `c` and its context `g` and
 * evaluates to the answer.
 */
export async function measureScreenshot<T>(program: ProgramInTest, measure: string, width = 0, height = 0): Promise<T> {
  const png = (await program.session.screenshot()).toString("base64");
  return program.session.executeAsync(
    `const done = arguments[arguments.length - 1];
     const image = new Image();
     image.onload = () => {
       const c = document.createElement("canvas");
       c.width = ${width} || image.width;
       c.height = ${height} || image.height;
       const g = c.getContext("2d");
       g.imageSmoothingQuality = "high";
       g.drawImage(image, 0, 0, c.width, c.height);
       done(${measure});
     };
     image.onerror = () => done(null);
     image.src = "data:image/png;base64," + arguments[0];`,
    png,
  );
}
