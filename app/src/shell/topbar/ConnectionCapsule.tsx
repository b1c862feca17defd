// The connection capsule: the short word of the connection (or what the stage previews
// instead of live DMX); it opens the connection details.
import { useEffect, useState } from "react";
import { translate } from "../../base/i18n";
import { ConnectionDetails } from "../connection/ConnectionDetails";
import { connectionLabel, type ConnectionKind } from "../../base/bridge/connection";
import { Icon } from "../../base/ui/Icon";
import type { StatusSnapshot } from "../../base/bridge/types";
import { usePopover } from "../../base/ui/usePopover";

/** What the top bar reads of a previewed autoloop, every frame. */
export interface AutoloopClock {
  beats: number;
  position(): number;
}

export interface ConnectionCapsuleProps {
  status: StatusSnapshot | null;
  conn: ConnectionKind;
  previewing: string | null;
  previewingLoop: boolean;
  autoloop?: AutoloopClock | null;
  portAddresses: readonly number[];
  fixtures: readonly { universe: number }[];
  onSelectUniverse: (portAddress: number) => void;
  onRetryNode: () => void;
  onMonitor: () => void;
  onOpenChange?: (open: boolean) => void;
}

export function ConnectionCapsule(props: ConnectionCapsuleProps) {
  const { status, conn, previewing } = props;
  const { open, setOpen, root } = usePopover(props.onOpenChange);
  const label = connectionLabel(conn, status);
  const bar = useAutoloopBar(previewing !== null && props.previewingLoop ? (props.autoloop ?? null) : null);
  const preview = previewing !== null && label.tone === "live";
  const closeThen = (run: () => void) => () => {
    setOpen(false);
    run();
  };

  return (
    <div className="popover-anchor" ref={root}>
      {preview ? (
        <button
          type="button"
          className="pill conn-capsule conn-preview"
          data-coach="connection"
          title={translate("The stage shows “{0}”, not what SoundSwitch sends", { 0: previewing })}
          aria-label={translate("Previewing · {0}", { 0: previewing })}
          onClick={() => setOpen(!open)}
        >
          <Icon name="eye" size={14} />
          {translate("Previewing")} · <span className="scene-name">{previewing}</span>
          {bar && ` · ${bar}`}
        </button>
      ) : (
        <button
          type="button"
          className={`pill conn-capsule conn-${label.tone} pill-${label.tone}`}
          data-coach="connection"
          title={translate("Connection details")}
          aria-label={label.text}
          onClick={() => setOpen(!open)}
        >
          <span className="dot" aria-hidden="true" />
          {label.short}
        </button>
      )}
      {open && (
        <ConnectionDetails
          status={status}
          conn={conn}
          portAddresses={props.portAddresses}
          fixtures={props.fixtures}
          onSelect={(p) => closeThen(() => props.onSelectUniverse(p))()}
          onRetry={props.onRetryNode}
          onMonitor={closeThen(props.onMonitor)}
        />
      )}
    </div>
  );
}

/** "bar {0} of {1}" of a previewed autoloop, read every frame, changed only when it moves. */
function useAutoloopBar(clock: AutoloopClock | null): string {
  const [bars, setBars] = useState<[number, number]>([0, 0]);
  useEffect(() => {
    if (!clock) return;
    let frame = requestAnimationFrame(function read() {
      frame = requestAnimationFrame(read);
      const total = clock.beats / 4;
      const current = Math.floor(clock.position() / 4) + 1;
      setBars((held) => (held[0] === current && held[1] === total ? held : [current, total]));
    });
    return () => cancelAnimationFrame(frame);
  }, [clock]);
  if (!clock || bars[1] === 0) return "";
  return translate("bar {0} of {1}", { 0: bars[0], 1: bars[1] });
}
