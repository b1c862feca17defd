// The diagram on an effect tile: the grid of four lights over eight beats, a palette's
// strip, a movement's path, or three circles for the Position kinds.
import { useMemo } from "react";
import { paramOf, type EffectOptions } from "../../show/sceneRecords/effectCatalogue";
import { RANDOM_PALETTE } from "../../show/sceneRecords/palettes";
import { gradientCss } from "../readyMade/thumbnails";
import { diagramGrid, paletteStrip, shapePath } from "./tileDiagrams";

export function TileDiagram({ options }: { options: EffectOptions }) {
  const grid = useMemo(() => diagramGrid(options), [options]);
  if (grid) {
    return (
      <div className="tile-grid" aria-hidden="true">
        {grid.map((row, light) => (
          <div key={light} className="tile-grid-row">
            {row.map((cell, beat) => (
              <span key={beat} style={{ background: cell }} />
            ))}
          </div>
        ))}
      </div>
    );
  }
  if (options.kind === "palette") {
    const id = paramOf(options, "palette");
    return <div className="tile-strip" aria-hidden="true" style={{ background: gradientCss(paletteStrip(id === RANDOM_PALETTE ? "" : id)) }} />;
  }
  if (options.kind === "movement") {
    return (
      <svg className="tile-path" viewBox="0 0 100 34" aria-hidden="true">
        <polyline points={shapePath(paramOf(options, "shape"))} fill="none" stroke="currentColor" strokeWidth="1.5" />
      </svg>
    );
  }
  return <PositionDiagram kind={options.kind} />;
}

const CIRCLES = [20, 50, 80];

function PositionDiagram({ kind }: { kind: EffectOptions["kind"] }) {
  const filledMiddle = kind === "random-position" || kind === "change-and-hold";
  return (
    <svg className="tile-path" viewBox="0 0 100 34" aria-hidden="true">
      {kind === "position-chase" &&
        [0, 1].map((i) => (
          <path key={i} d={`M${CIRCLES[i] + 8},17 L${CIRCLES[i + 1] - 8},17 M${CIRCLES[i + 1] - 12},14 L${CIRCLES[i + 1] - 8},17 L${CIRCLES[i + 1] - 12},20`} fill="none" stroke="currentColor" strokeWidth="1.2" />
        ))}
      {kind === "random-position" && <path d="M20,10 Q50,-6 80,10" fill="none" stroke="currentColor" strokeWidth="1.2" strokeDasharray="3 2" />}
      {CIRCLES.map((x, i) => (
        <circle key={x} cx={x} cy={17} r={6} stroke="currentColor" strokeWidth="1.2" fill={filledMiddle && i === 1 ? "currentColor" : "none"} />
      ))}
      {kind === "change-and-hold" && (
        <g stroke="var(--panel)" strokeWidth="1.6">
          <path d="M48,14 L48,20 M52,14 L52,20" />
        </g>
      )}
    </svg>
  );
}
