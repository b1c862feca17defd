import { clickToPaint } from "../../tests/e2e/support/clickToPaint";
import type { Session } from "../../tests/e2e/support/webdriver";

// Stage toolbar clicks while the stage draws, each from the WebDriver click to its new state
// painted, as percentiles.

export const TOOLBAR_LABELS = ["Rotate", "Move"];

export interface ClickFigures {
  p50: number;
  p95: number;
  max: number;
  count: number;
}

export function clickFigures(times: readonly number[]): ClickFigures {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];
  return { p50: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1], count: times.length };
}

export async function measureClickToPaint(session: Session, clicks: number): Promise<ClickFigures> {
  const times: number[] = [];
  for (let i = 0; i < clicks; i++) times.push(await clickToPaint(session, TOOLBAR_LABELS[i % TOOLBAR_LABELS.length]));
  return clickFigures(times);
}
