// "Send to SoundSwitch": choose the project and venue, tick scenes (as Static Looks) or
// autoloops (into autoloop slots), see where each lands, send, and undo the last send.
import { useEffect, useMemo, useRef, useState } from "react";
import { useFocusTrap } from "../../base/ui/focusTrap";
import { currentLanguage, translate, useLanguage } from "../../base/i18n";
import type { SoundSwitchRunning } from "../../base/bridge/types";
import type { StageFixture } from "../project/fixtureSource";
import type { Autoloop, Scene, SentRecord } from "../../show/sceneRecords/records";
import { lightsFor } from "../project/venuePairing";
import { AutoloopsPane } from "./AutoloopsPane";
import { useAutoloopsModel } from "./autoloopsPane";
import { autoloopSlotLabel, bankLabel, lookSlotLabel, projectName, sendSummary, sentMessage } from "./labels";
import { ScenesPane } from "./ScenesPane";
import { useScenesModel } from "./scenesPane";
import { sendErrorText } from "./sendErrorText";
import { pageSendServices, type SendServices } from "./sendServices";
import { lookBankOf, readUndoAnswer, sendFailure, type SendFailure, type SendKind, type SendLogEntry, type TickMode, type UndoAnswer } from "./sendTypes";
import { placeInSlot, toggleTick, untickAutoloop } from "./ticks";
import { useAutoloopBuilds, useLookBuilds } from "./useBuilds";
import { useAutoloopSlots, useSoundSwitchTarget } from "./useSoundSwitchTarget";
import "./sendDialog.css";

/** How often the dialog asks whether SoundSwitch is open. */
export const RUNNING_POLL_MS = 1000;

export type SendableScene = Pick<Scene, "id" | "name" | "lights" | "fadeIn" | "fadeOut"> & { sent?: SentRecord };
export type SendableAutoloop = Pick<Autoloop, "id" | "name" | "bars" | "steps"> & { sent?: SentRecord };

export interface SendDialogProps {
  kind: SendKind;
  scenes: readonly SendableScene[];
  autoloops: readonly SendableAutoloop[];
  /** The one item the dialog was opened for. */
  only: string | null;
  remembered: { scenes: SentRecord | null; autoloops: SentRecord | null };
  fixtures: readonly (StageFixture & { name: string })[];
  onSent(kind: SendKind, records: Map<string, SentRecord>): void;
  onUndone(project: string, answer: UndoAnswer): void;
  onClose(): void;
  services?: SendServices;
}

const NO_ITEMS: never[] = [];
const startMode = (props: SendDialogProps, kind: SendKind): TickMode =>
  props.only !== null && props.kind === kind ? { mode: "custom", ids: new Set([props.only]) } : { mode: "pending" };

function RunningState({ running }: { running: SoundSwitchRunning | null }) {
  if (running === "no") return <span className="pill pill-idle send-running">{translate("SoundSwitch is closed")}</span>;
  if (running === "yes")
    return <span className="pill pill-warn send-running" title={translate("SoundSwitch would save over what lumvik sends.")}>{translate("Quit SoundSwitch to send")}</span>;
  if (running === "unknown")
    return (
      <span className="pill pill-warn send-running" title={translate("lumvik can’t tell whether SoundSwitch is open on this computer, so it can’t send yet.")}>
        {translate("Can’t tell whether SoundSwitch is open")}
      </span>
    );
  return null;
}

/** Asks whether SoundSwitch runs at once and every second; a failure keeps the last answer. */
function useRunning(services: SendServices, onQuit: () => void): SoundSwitchRunning | null {
  const [running, setRunning] = useState<SoundSwitchRunning | null>(null);
  const seenOpen = useRef(false);
  const quit = useRef(onQuit);
  quit.current = onQuit;
  useEffect(() => {
    let live = true;
    const ask = () =>
      services.bridge.soundSwitchRunning().then(
        (answer) => {
          if (!live) return;
          if (answer === "no" && seenOpen.current) {
            seenOpen.current = false;
            quit.current();
          } else if (answer !== "no") seenOpen.current = true;
          setRunning(answer);
        },
        () => undefined,
      );
    void ask();
    const timer = setInterval(() => void ask(), RUNNING_POLL_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [services]);
  return running;
}

export function SendDialog(props: SendDialogProps) {
  useLanguage();
  const services = useMemo(() => props.services ?? pageSendServices(), [props.services]);
  const [kind, setKind] = useState<SendKind>(props.kind);
  const [choice, setChoice] = useState<{ project: string | null; venue: string | null }>({ project: null, venue: null });
  const [reload, setReload] = useState(0);
  const [busy, setBusy] = useState<"send" | "undo" | null>(null);
  const [failure, setFailure] = useState<{ error: SendFailure; kind: SendKind } | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [undoAnyway, setUndoAnyway] = useState(false);
  const [sceneMode, setSceneMode] = useState<TickMode>(() => startMode(props, "scenes"));
  const [bankChoice, setBankChoice] = useState<number | null>(null);
  const [sceneTab, setSceneTab] = useState<number | null>(null);
  const [loopMode, setLoopMode] = useState<TickMode>(() => startMode(props, "autoloops"));
  const [picks, setPicks] = useState<Map<string, number>>(() => new Map());
  const [chosen, setChosen] = useState<string | null>(props.only !== null && props.kind === "autoloops" ? props.only : null);
  const [loopTab, setLoopTab] = useState<number | null>(null);
  const box = useRef<HTMLDivElement>(null);
  useFocusTrap(box);
  const running = useRunning(services, () => setReload((n) => n + 1));

  const scenes = kind === "scenes" ? props.scenes : NO_ITEMS;
  const loops = kind === "autoloops" ? props.autoloops : NO_ITEMS;
  const target = useSoundSwitchTarget(
    { remembered: props.remembered[kind], fixtures: props.fixtures, choice, reload, active: true, lookSlots: kind === "scenes" },
    services,
  );
  const current = { project: target.project, venue: target.venue?.id ?? null };
  const loopSlots = useAutoloopSlots(target.project, reload, kind === "autoloops", services);
  const lookBuilds = useLookBuilds(scenes, props.fixtures, target, services);
  const loopBuilds = useAutoloopBuilds(loops, props.fixtures, target, services);
  const sceneModel = useScenesModel(scenes, lookBuilds, target.lookSlots, target.lookSlotsRead, current, sceneMode, bankChoice);
  const loopModel = useAutoloopsModel(loops, loopBuilds, loopSlots.slots, loopSlots.read, current, loopMode, picks, chosen);

  // The last send not undone; while the log is read again, the last one found for this project stays.
  const lastFound = useRef<{ project: string; entry: SendLogEntry | null } | null>(null);
  if (target.log && target.project !== null) {
    const open = target.log.filter((e) => e.undoneAtMs === null);
    lastFound.current = { project: target.project, entry: open[open.length - 1] ?? null };
  }
  const lastSend = lastFound.current?.project === target.project ? lastFound.current.entry : null;

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.stopPropagation();
        props.onClose();
      }
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [props.onClose]);

  const paneSlotsRead = kind === "scenes" ? target.lookSlotsRead : loopSlots.read;
  const ticked = kind === "scenes" ? sceneModel.ticked : loopModel.ticked;
  const allFit = kind === "scenes" ? sceneModel.allFit : loopModel.allFit;
  const ready = busy === null && paneSlotsRead && target.logRead && target.fileRead && running === "no" && target.project !== null;
  const canSend = ready && ticked.length > 0 && allFit;
  const canUndo = ready && lastSend !== null;

  const shownError =
    failure !== null
      ? sendErrorText(failure.error, failure.kind)
      : !paneSlotsRead
        ? target.fileError && sendErrorText(target.fileError, kind)
        : kind === "scenes"
          ? target.lookSlotsError && sendErrorText(target.lookSlotsError, kind)
          : loopSlots.error && sendErrorText(loopSlots.error, kind);
  const note = undoAnyway ? translate("SoundSwitch saved the project since. Undo anyway? lumvik keeps a copy of what it replaces.") : null;
  const line = note ?? shownError ?? message;

  const resetPanes = () => {
    setBankChoice(null);
    setSceneTab(null);
    setPicks(new Map());
    setChosen(null);
    setLoopTab(null);
  };

  const send = async () => {
    if (busy !== null || !canSend || target.project === null || !target.venue) return;
    const project = target.project;
    const venue = target.venue.id;
    setBusy("send");
    setFailure(null);
    setMessage(null);
    setUndoAnyway(false);
    try {
      if (kind === "scenes") {
        const rows = sceneModel.rows.filter((r) => r.ticked);
        const looks = rows.map((r) => ({ ...r.build!.look, slot: r.assignment!.slot!, fingerprint: r.build!.fingerprint }));
        const answer = await services.bridge.sendLooksToSoundSwitch(project, looks as unknown as Record<string, unknown>[]);
        const slots = target.lookSlots ?? [];
        const records = new Map<string, SentRecord>();
        const sent = rows.map((r, i) => {
          const slot = Number(answer[i]?.slot ?? r.assignment!.slot);
          const listed = slots.some((s) => s.number === slot);
          const bank = slots.find((s) => lookBankOf(s.number) === lookBankOf(slot))?.bank ?? null;
          records.set(r.scene.id, { project, venue, slot, ...(bank ? { bank } : {}), fingerprint: r.build!.fingerprint });
          return { label: listed ? lookSlotLabel(slot, bank) : "", bank: listed ? bankLabel(lookBankOf(slot), bank) : null };
        });
        props.onSent("scenes", records);
        setMessage(sentMessage("scenes", sent));
      } else {
        const rows = loopModel.rows.filter((r) => r.ticked);
        const requests = rows.map((r) => ({ ...r.build!.request, slot: r.assignment!.slot!, fingerprint: r.build!.fingerprint }));
        const answer = await services.bridge.sendAutoloopsToSoundSwitch(project, requests as unknown as Record<string, unknown>[]);
        const slots = loopSlots.slots ?? [];
        const records = new Map<string, SentRecord>();
        const sent = rows.map((r, i) => {
          const number = Number(answer[i]?.slot ?? r.assignment!.slot);
          const slot = slots.find((s) => s.number === number);
          const placed = slot && slot.place !== null ? { bankNumber: slot.bank + 1, place: slot.place } : {};
          records.set(r.loop.id, { project, venue, slot: number, ...(slot?.bankName ? { bank: slot.bankName } : {}), ...placed, fingerprint: r.build!.fingerprint });
          return { label: slot ? autoloopSlotLabel(slot) : "", bank: slot ? bankLabel(slot.bank + 1, slot.bankName) : null };
        });
        setPicks(new Map());
        setChosen(null);
        setLoopMode({ mode: "none" });
        props.onSent("autoloops", records);
        setMessage(sentMessage("autoloops", sent));
      }
    } catch (reason) {
      setFailure({ error: sendFailure(reason), kind });
    } finally {
      setBusy(null);
      setReload((n) => n + 1);
    }
  };

  const undo = async () => {
    if (busy !== null || !canUndo || target.project === null || !lastSend) return;
    const project = target.project;
    setBusy("undo");
    setFailure(null);
    setMessage(null);
    try {
      const answer = readUndoAnswer(await services.bridge.undoSoundSwitchSend(project, lastSend.atMs, undoAnyway));
      setUndoAnyway(false);
      setMessage(translate("The send is undone."));
      props.onUndone(project, answer);
    } catch (reason) {
      const error = sendFailure(reason);
      if (error.kind === "changed-since-send") setUndoAnyway(true);
      else {
        setUndoAnyway(false);
        setFailure({ error, kind });
      }
    } finally {
      setBusy(null);
      setReload((n) => n + 1);
    }
  };

  const chooseKind = (next: SendKind) => {
    if (busy !== null || next === kind) return;
    setKind(next);
    setFailure(null);
    setMessage(null);
    setUndoAnyway(false);
  };
  const chooseProject = (project: string) => {
    setChoice({ project, venue: null });
    resetPanes();
    setFailure(null);
    setMessage(null);
    setUndoAnyway(false);
  };
  const chooseVenue = (venue: string) => {
    setChoice({ project: target.project, venue });
    resetPanes();
    setFailure(null);
    setMessage(null);
  };

  const venue = target.venue;
  const inVenue = venue && target.file ? props.fixtures.filter((f) => lightsFor(f, venue, target.file!.profiles, services.library).length > 0) : [];
  const missing = props.fixtures.filter((f) => !inVenue.includes(f));
  const existing = target.projects?.filter((p) => p.exists) ?? [];
  const count = ticked.length;
  const sendLabel =
    busy === "send"
      ? translate("Sending…")
      : kind === "scenes"
        ? count === 0 ? translate("Send") : count === 1 ? translate("Send 1 scene") : translate("Send {0} scenes", { 0: count })
        : count === 0 ? translate("Send") : count === 1 ? translate("Send 1 autoloop") : translate("Send {0} autoloops", { 0: count });
  const sendTitle =
    kind === "scenes"
      ? sceneModel.allFit
        ? translate("lumvik keeps a copy of the project’s venue file first. Undo Last Send puts it back.")
        : translate("Not every scene fits in {0}. Choose another bank, or untick some.", {
            0: bankLabel(sceneModel.bank, (target.lookSlots ?? []).find((s) => lookBankOf(s.number) === sceneModel.bank)?.bank),
          })
      : loopModel.allFit
        ? undefined
        : translate("Choose a slot for every ticked autoloop, or untick it.");
  const sendTime = lastSend ? new Date(lastSend.atMs).toLocaleTimeString(currentLanguage(), { timeStyle: "short" }) : "";

  return (
    <div className="modal-backdrop" onMouseDown={(event) => event.target === event.currentTarget && props.onClose()}>
      <div ref={box} className="modal send-dialog" role="dialog" aria-modal="true" aria-label={translate("Send to SoundSwitch")}>
        <header className="send-head">
          <h3>{translate("Send to SoundSwitch")}</h3>
          <RunningState running={running} />
          <span className="spacer" />
          <button type="button" className="ghost small" onClick={props.onClose}>
            {translate("Close")}
          </button>
        </header>
        <div className="send-source">
          <div className="segmented" role="group" aria-label={translate("Scenes or autoloops")}>
            {(["scenes", "autoloops"] as const).map((k) => (
              <button key={k} type="button" aria-pressed={kind === k} disabled={busy !== null} onClick={() => chooseKind(k)}>
                {k === "scenes" ? translate("Scenes") : translate("Autoloops")}
              </button>
            ))}
          </div>
          <label className="send-field">
            <span>{translate("Project")}</span>
            {target.projects === null ? (
              <span className="muted">{translate("Looking for SoundSwitch projects…")}</span>
            ) : existing.length > 0 ? (
              <select value={target.project ?? ""} onChange={(e) => chooseProject(e.target.value)}>
                {target.project === null && <option value="" disabled />}
                {target.projects.map((p) => (
                  <option key={p.path} value={p.path} disabled={!p.exists} title={p.path}>
                    {p.listed ? projectName(p.path) : p.path}
                  </option>
                ))}
              </select>
            ) : (
              <span className="muted">{translate("No SoundSwitch project found.")}</span>
            )}
          </label>
          {target.file && target.project !== null && (
            <label className="send-field">
              <span>{translate("Venue")}</span>
              <select value={venue?.id ?? ""} onChange={(e) => chooseVenue(e.target.value)}>
                {target.file.venues.map((v) => (
                  <option key={v.id} value={v.id}>
                    {v.name}
                  </option>
                ))}
              </select>
            </label>
          )}
          {venue && (
            <span className="send-count" title={missing.length > 0 ? translate("Not in it: {0}.", { 0: missing.map((f) => f.name).join(", ") }) : undefined}>
              {translate("{0} of {1} fixtures in this venue", { 0: inVenue.length, 1: props.fixtures.length })}
            </span>
          )}
        </div>
        {kind === "scenes" ? (
          <ScenesPane
            model={sceneModel}
            scenes={props.scenes}
            slots={target.lookSlots}
            current={current}
            fixtures={props.fixtures}
            library={services.library}
            mode={sceneMode}
            onTicks={setSceneMode}
            onTick={(id, on) => setSceneMode(toggleTick(sceneModel.ticked, id, on))}
            tab={sceneTab}
            onTab={setSceneTab}
            onSendNewHere={(bank) => {
              setBankChoice(bank);
              setSceneTab(null);
            }}
          />
        ) : (
          <AutoloopsPane
            model={loopModel}
            loops={props.autoloops}
            slots={loopSlots.slots}
            fixtures={props.fixtures}
            library={services.library}
            mode={loopMode}
            onTicks={setLoopMode}
            onTick={(id, on) => {
              setLoopMode(toggleTick(loopModel.ticked, id, on));
              if (on) {
                setChosen(id);
                setLoopTab(null);
              } else {
                const next = untickAutoloop(id, picks, chosen);
                setPicks(next.picks);
                setChosen(next.chosen);
              }
            }}
            onPlace={(id) => {
              setChosen(id);
              setLoopTab(null);
            }}
            onSlot={(slot) => {
              if (loopModel.placed === null) return;
              const entries = loopModel.rows
                .filter((r) => r.ticked)
                .map((r) => ({ id: r.loop.id, back: r.standing?.back ?? null, pick: picks.get(r.loop.id) ?? null }));
              const next = placeInSlot(loopModel.placed, slot, entries, picks, loopSlots.slots ?? []);
              setLoopMode(next.mode);
              setPicks(next.picks);
              setChosen(next.chosen);
            }}
            tab={loopTab}
            onTab={setLoopTab}
          />
        )}
        <p className={`send-message${note || shownError ? " warn" : ""}`} role="status">
          {line}
        </p>
        <footer className="send-foot">
          {lastSend && (
            <button type="button" disabled={!canUndo} onClick={() => void undo()}>
              {undoAnyway ? translate("Undo Anyway") : translate("Undo Last Send")}
              {" · "}
              {translate("{0}, {1}", { 0: sendSummary(lastSend), 1: sendTime })}
            </button>
          )}
          {kind === "autoloops" && <span className="muted send-backup">{translate("A backup of the project is kept before every send.")}</span>}
          <span className="spacer" />
          <button type="button" onClick={props.onClose}>
            {message !== null || failure !== null ? translate("Done") : translate("Cancel")}
          </button>
          <button type="button" className="primary" disabled={!canSend} title={sendTitle} onClick={() => void send()}>
            {sendLabel}
          </button>
        </footer>
      </div>
    </div>
  );
}
