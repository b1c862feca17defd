// The connection details: the signal path from SoundSwitch to the fixtures, what each
// universe of the show gets, the node's technical facts, and a text to copy for support.
import { useState } from "react";
import { translate } from "../../base/i18n";
import { artNetAddress, counted, formatAgo, universeName } from "../../base/units/formats";
import { Icon, type IconName } from "../../base/ui/Icon";
import type { StatusSnapshot } from "../../base/bridge/types";
import { UNIVERSE_RECENT_MS, type ConnectionDiagram, type ConnectionKind, type DiagramStep, type StepState } from "../../base/bridge/connection";
import { connectionDetails } from "./details";
import { configOf, type NodeStatus } from "../../base/bridge/nodeStatus";
import { supportText } from "./supportText";
import "./connection.css";

export interface ConnectionDetailsProps {
  status: StatusSnapshot | null;
  conn: ConnectionKind;
  portAddresses: readonly number[];
  fixtures: readonly { universe: number }[];
  onSelect: (portAddress: number) => void;
  onRetry: () => void;
  onMonitor: () => void;
}

const ascending = (a: number, b: number) => a - b;

export function ConnectionDetails({ status, conn, portAddresses, fixtures, onSelect, onRetry, onMonitor }: ConnectionDetailsProps) {
  const [copied, setCopied] = useState(false);
  const { replay, node, title, tone, diagram, fps, steady, choppy, universes, stray } = connectionDetails(status, conn, portAddresses, fixtures);
  const copy = () => {
    navigator.clipboard.writeText(supportText(status, diagram, fps)).then(
      () => setCopied(true),
      () => {},
    );
  };

  return (
    <div className="connection-details popover" role="dialog" aria-label={translate("Connection details")}>
      <header className="conn-header">
        <h2 className={`conn-tone-${tone}`}>{title}</h2>
        {fps !== null && (
          <span className={choppy ? "conn-rate warn" : "conn-rate muted"}>
            {fps} fps{choppy ? ` · ${translate("choppy")}` : steady ? ` · ${translate("smooth")}` : ""}
          </span>
        )}
      </header>

      {diagram && <SignalPath diagram={diagram} />}

      {diagram?.next && (
        <section className="conn-next">
          <h3>{translate("Next step")}</h3>
          <p>{diagram.next.text}</p>
          {diagram.next.more && <p className={diagram.next.retry ? "conn-message error" : "muted"}>{diagram.next.more}</p>}
          {diagram.next.retry && (
            <button type="button" className="primary small" onClick={onRetry}>
              {translate("Try Again")}
            </button>
          )}
        </section>
      )}

      <section className="conn-fixtures">
        <h3>{translate("Your fixtures")}</h3>
        {fixtures.length === 0 && <p className="muted">{translate("No fixtures in this show yet.")}</p>}
        {universes.map((u) => (
          <UniverseButton key={u.portAddress} portAddress={u.portAddress} mark={u.arriving} onSelect={onSelect} warn={u.warn}>
            {counted(u.fixtures, "fixture")} · {u.text}
          </UniverseButton>
        ))}
        {stray.map((p) => (
          <UniverseButton key={`stray-${p}`} portAddress={p} onSelect={onSelect}>
            {translate("DMX, but none of your fixtures is on it")}
          </UniverseButton>
        ))}
        <button type="button" className="small" onClick={onMonitor}>
          <Icon name="grid" size={14} />
          {translate("DMX Monitor")}
        </button>
      </section>

      {node?.errors.map((error, i) => (
        <p key={i} className="error">
          {error}
        </p>
      ))}

      <details className="conn-technical">
        <summary>{translate("Technical details")}</summary>
        <TechnicalDetails status={status} node={node} replay={replay} portAddresses={portAddresses} onSelect={onSelect} />
        <button type="button" className="small" onClick={copy}>
          {copied && <Icon name="check" size={14} />}
          {copied ? translate("Copied") : translate("Copy for Support")}
        </button>
      </details>
    </div>
  );
}

function UniverseButton(props: { portAddress: number; mark?: boolean; warn?: boolean; onSelect: (p: number) => void; children: React.ReactNode }) {
  return (
    <button type="button" className="conn-universe ghost" title={translate("Show its channels in the DMX tab")} onClick={() => props.onSelect(props.portAddress)}>
      <span>
        {universeName(props.portAddress)}
        {props.mark ? " ✓" : ""}
      </span>
      <span className={props.warn ? "warn" : "muted"}>{props.children}</span>
    </button>
  );
}

const steps: Array<{ key: "soundswitch" | "lumvik" | "lights"; name: () => string; icon: IconName; link: 0 | 1 | null }> = [
  { key: "soundswitch", name: () => "SoundSwitch", icon: "deck", link: null },
  { key: "lumvik", name: () => "lumvik", icon: "monitor", link: 0 },
  { key: "lights", name: () => translate("Your fixtures"), icon: "bulb", link: 1 },
];

function SignalPath({ diagram }: { diagram: ConnectionDiagram }) {
  return (
    <ol className="signal-path" aria-label={translate("Signal path")}>
      {steps.map(({ key, name, icon, link }) => {
        const s: DiagramStep = diagram[key];
        const incoming: StepState | undefined = link === null ? undefined : diagram.links[link];
        return (
          <li key={key} className={`signal-step step-${s.state}`} data-state={s.state} data-link={incoming}>
            <Icon name={icon} size={18} />
            <strong>{name()}</strong>
            <span className="muted">{s.label}</span>
          </li>
        );
      })}
    </ol>
  );
}

function TechnicalDetails(props: { status: StatusSnapshot | null; node: NodeStatus | null; replay: boolean; portAddresses: readonly number[]; onSelect: (p: number) => void }) {
  const { status, node, replay, portAddresses, onSelect } = props;
  const config = configOf(status);
  const universes = [...new Set([...portAddresses, ...(replay ? [] : (node?.universes ?? []).map((u) => u.portAddress))])].sort(ascending);
  const address = node?.advertisedIp ?? (config.bind.mode === "own" && config.bind.address ? config.bind.address : translate("shared (0.0.0.0)"));
  const dropped = (node?.universes ?? []).reduce((sum, u) => sum + u.sequenceGaps, 0);
  return (
    <div className="conn-facts">
      <h3>{translate("Universes")}</h3>
      {universes.length === 0 && <p className="muted">{translate("No DMX yet.")}</p>}
      {universes.map((p) => {
        const u = replay ? undefined : node?.universes.find((x) => x.portAddress === p);
        const rate = u ? (u.lastSeenMsAgo > UNIVERSE_RECENT_MS ? translate("idle {0}", { 0: formatAgo(u.lastSeenMsAgo) }) : `${u.fps} fps`) : null;
        return (
          <UniverseButton key={p} portAddress={p} onSelect={onSelect}>
            {artNetAddress(p)}
            {u && ` · ${rate} · ${u.nonZeroChannels} ${translate("ch on")}`}
            {replay && ` · ${translate("replay")}`}
          </UniverseButton>
        );
      })}
      <h3>{translate("Controllers")}</h3>
      {(node?.controllers.length ?? 0) === 0 && <p className="muted">{translate("None seen yet.")}</p>}
      {node?.controllers.map((c) => (
        <p key={c.ip}>
          <strong>{c.name || translate("Art-Net controller")}</strong>{" "}
          <span className="muted">
            {c.ip} · {c.polling ? translate("polling") : translate("seen")} {formatAgo(c.lastSeenMsAgo)}
          </span>
        </p>
      ))}
      <h3>lumvik</h3>
      <dl>
        <dt>{translate("Name")}</dt>
        <dd>{config.shortName}</dd>
        <dt>{translate("Address")}</dt>
        <dd>{address}</dd>
        <dt>{translate("Advertised universes")}</dt>
        <dd>
          {config.portAddresses.map((p) => p + 1).join(", ")} {translate("(every universe is received)")}
        </dd>
        <dt>{translate("Polls")}</dt>
        <dd>
          {node?.polls ?? 0} · {translate("last")} {formatAgo(node?.lastPollMsAgo)}
        </dd>
        <dt>{translate("Dropped")}</dt>
        <dd>{counted(dropped, "packet")}</dd>
        <dt>{translate("Duplicates")}</dt>
        <dd>
          {counted(node?.duplicateFrames ?? 0, "frame")} {translate("skipped")}
        </dd>
      </dl>
    </div>
  );
}
