// The text "Copy for Support" puts on the clipboard: what a helper needs to see of the
// connection, one fact per line.
import { artNetAddress, formatAgo, universeName } from "../../base/units/formats";
import type { StatusSnapshot } from "../../base/bridge/types";
import type { ConnectionDiagram } from "../../base/bridge/connection";
import { configOf, nodeOf } from "../../base/bridge/nodeStatus";

export function supportText(status: StatusSnapshot | null, diagram: ConnectionDiagram | null, fps: number | null): string {
  const node = nodeOf(status);
  const lines = [`lumvik ${status?.appVersion ?? ""} · ${status?.platform ?? ""}`.trim()];
  if (diagram) {
    lines.push(
      `${diagram.title} (SoundSwitch: ${diagram.soundswitch.label}; lumvik: ${diagram.lumvik.label}; lights: ${diagram.lights.label})`,
    );
  }
  if (status?.nodeError) lines.push(`Node error: ${status.nodeError.message}`);
  if (fps !== null) lines.push(`Frame rate: ${fps} fps`);
  for (const u of node?.universes ?? []) {
    lines.push(
      `${universeName(u.portAddress)} (${artNetAddress(u.portAddress)}): ${u.fps} fps, ${u.nonZeroChannels} ch on, ` +
        `last ${formatAgo(u.lastSeenMsAgo)}, ${u.sequenceGaps} dropped`,
    );
  }
  for (const c of node?.controllers ?? []) {
    lines.push(`Controller ${c.name || "Art-Net"} ${c.ip}: ${c.polling ? "polling" : "seen"} ${formatAgo(c.lastSeenMsAgo)}`);
  }
  if (status) {
    lines.push(
      `lumvik: ${configOf(status).shortName} at ${node?.advertisedIp ?? "?"}, ${node?.polls ?? 0} polls ` +
        `(last ${formatAgo(node?.lastPollMsAgo)}), ${node?.duplicateFrames ?? 0} duplicates`,
    );
  }
  for (const error of node?.errors ?? []) lines.push(`Error: ${error}`);
  return lines.join("\n");
}
