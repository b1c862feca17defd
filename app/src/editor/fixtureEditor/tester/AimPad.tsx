// Pan and tilt on one pad: pressing or dragging aims, arrow keys move a degree (Shift: ten),
// "Home" points the beam straight out of the base.
import type { KeyboardEvent, PointerEvent } from "react";
import { translate } from "../../../base/i18n";
import { aimBytes, aimLabel, aimStep, aimValue, DEFAULT_PAN_DEG, DEFAULT_TILT_DEG, FULL, HOME, padAim } from "../aimPad";

import type { AimChannels } from "../aimPad";

export function AimPad({ channels, values, panDeg = DEFAULT_PAN_DEG, tiltDeg = DEFAULT_TILT_DEG, onValues }: { channels: AimChannels; values: readonly number[]; panDeg?: number; tiltDeg?: number; onValues(changes: Map<number, number>): void }) {
  const fine = (offset: number | undefined): number | undefined => (offset === undefined ? undefined : (values[offset] ?? 0));
  const pan = aimValue(values[channels.pan] ?? 0, fine(channels.panFine));
  const tilt = aimValue(values[channels.tilt] ?? 0, fine(channels.tiltFine));
  const write = (nextPan: number, nextTilt: number): void => {
    const changes = new Map<number, number>();
    const put = (coarse: number, fineOffset: number | undefined, value: number): void => {
      const bytes = aimBytes(value, fineOffset !== undefined);
      changes.set(coarse, bytes.coarse);
      if (fineOffset !== undefined) changes.set(fineOffset, bytes.fine);
    };
    put(channels.pan, channels.panFine, nextPan);
    put(channels.tilt, channels.tiltFine, nextTilt);
    onValues(changes);
  };
  const aimAt = (event: PointerEvent<HTMLDivElement>): void => {
    const box = event.currentTarget.getBoundingClientRect();
    const clamp = (v: number): number => Math.max(0, Math.min(1, v));
    const aim = padAim(clamp((event.clientX - box.left) / box.width), clamp((event.clientY - box.top) / box.height));
    write(aim.pan, aim.tilt);
  };
  const onKey = (event: KeyboardEvent): void => {
    const degrees = event.shiftKey ? 10 : 1;
    if (event.key === "ArrowRight" || event.key === "ArrowLeft") {
      event.preventDefault();
      write(aimStep(pan, event.key === "ArrowRight" ? degrees : -degrees, panDeg, channels.panFine !== undefined), tilt);
    } else if (event.key === "ArrowUp" || event.key === "ArrowDown") {
      event.preventDefault();
      write(pan, aimStep(tilt, event.key === "ArrowUp" ? degrees : -degrees, tiltDeg, channels.tiltFine !== undefined));
    }
  };
  const label = aimLabel(pan, tilt, panDeg, tiltDeg);
  const lines = Array.from({ length: Math.floor(panDeg / 90) + 1 }, (_, i) => (i * 90) / panDeg).filter((x) => x <= 1);
  return (
    <div className="aim-pad-box">
      <div
        className="aim-pad"
        role="slider"
        tabIndex={0}
        aria-label={translate("Pan and tilt")}
        aria-valuetext={label}
        aria-valuenow={pan}
        aria-valuemin={0}
        aria-valuemax={FULL}
        onKeyDown={onKey}
        onPointerDown={(event) => {
          event.currentTarget.setPointerCapture?.(event.pointerId);
          aimAt(event);
        }}
        onPointerMove={(event) => event.buttons === 1 && aimAt(event)}
      >
        {lines.map((x) => (
          <span key={x} className="aim-line" style={{ left: `${x * 100}%` }} />
        ))}
        <span className="aim-middle" />
        <span className="aim-dot" style={{ left: `${(pan / FULL) * 100}%`, top: `${(1 - tilt / FULL) * 100}%` }} />
      </div>
      <span className="aim-label">{label}</span>
      <button type="button" className="small" title={translate("Pan and tilt at 50%: the beam straight out of the base")} onClick={() => write(HOME, HOME)}>
        {translate("Home")}
      </button>
    </div>
  );
}
