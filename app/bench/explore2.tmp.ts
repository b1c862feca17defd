import { isolateHome, startProgram } from "../tests/e2e/support/program";
import { createBenchShow, loadRig, waitForEditor, pageBundle, setStageActive } from "./program/programStage";
const count = Number(process.env.HEADS ?? 1);
async function main() {
  const home = isolateHome();
  const program = await startProgram();
  const session = program.session;
  try {
    await waitForEditor(session);
    const show = await createBenchShow(session);
    await loadRig(session, show, count);
    await setStageActive(session, false);
    await session.execute(`${await pageBundle("../plainBeams.ts", "__lumvikPlain")}
      window.__run = __lumvikPlain.startPlainBeams(document.body, arguments[0], arguments[1]);`, Number(process.env.BEAMS ?? 1), Number(process.env.RATIO ?? 1));
    await new Promise((d) => setTimeout(d, 3000));
    await session.execute(`window.__run.takeGaps();`);
    await new Promise((d) => setTimeout(d, Number(process.env.WAIT ?? 5000)));
    const gaps = await session.execute<number[]>(`return window.__run.takeGaps();`);
    console.log("RESULT", process.env.LABEL, (gaps.length * 1000 / gaps.reduce((a, b) => a + b, 0)).toFixed(1), "fps", require("node:fs").readFileSync("/proc/loadavg", "utf8").split(" ")[0]);
  } finally {
    await program.close();
    await home.remove();
  }
}
main().then(() => process.exit(0), (e) => { console.error(e); process.exit(1); });
