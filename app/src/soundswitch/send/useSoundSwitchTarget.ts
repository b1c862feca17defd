// The project, venue file, venue, slots and send log a send goes to. Every read is keyed by
// what it was made for and the reload counter; an answer for another key is never shown.
import { useEffect, useMemo, useState } from "react";
import type { SentRecord } from "../../show/sceneRecords/records";
import type { StageFixture } from "../project/fixtureSource";
import { chooseVenue } from "../project/venuePairing";
import type { Venue, VenueFile } from "../venue/venueTypes";
import type { SendServices } from "./sendServices";
import {
  readAutoloopSlots, readLookSlots, readSendLog, sendFailure,
  type AutoloopSlot, type LookSlot, type SendFailure, type SendLogEntry,
} from "./sendTypes";

export interface ListedProject {
  path: string;
  exists: boolean;
  /** False for a remembered project SoundSwitch does not list: offered, never chosen by itself. */
  listed: boolean;
}

export interface TargetInputs {
  remembered: SentRecord | null;
  fixtures: readonly StageFixture[];
  choice: { project: string | null; venue: string | null };
  reload: number;
  active: boolean;
  lookSlots: boolean;
}

export interface Target {
  projects: ListedProject[] | null;
  project: string | null;
  file: VenueFile | null;
  /** The venue file was read under the current reload counter. */
  fileRead: boolean;
  venue: Venue | null;
  lookSlots: LookSlot[] | null;
  lookSlotsRead: boolean;
  log: SendLogEntry[] | null;
  logRead: boolean;
  fileError: SendFailure | null;
  lookSlotsError: SendFailure | null;
  /** The project read's error, else (with look slots wanted) the look-slots read's. */
  error: SendFailure | null;
}

type Held<T> = { family: string; reload: number } & ({ value: T } | { error: SendFailure });

export interface KeyedRead<T> {
  value: T | null;
  error: SendFailure | null;
  /** Read under the current reload counter. */
  fresh: boolean;
}

/**
 * One read per key (`family`, what it was made for, and the reload counter). An answer for
 * another key is dropped; while the counter's read is on its way, the family's last answer
 * stays shown.
 */
function useKeyedRead<T>(family: string | null, reload: number, read: () => Promise<T>): KeyedRead<T> {
  const [held, setHeld] = useState<Held<T> | null>(null);
  useEffect(() => {
    if (family === null) return;
    let live = true;
    read().then(
      (value) => live && setHeld({ family, reload, value }),
      (reason: unknown) => live && setHeld({ family, reload, error: sendFailure(reason) }),
    );
    return () => {
      live = false;
    };
  }, [family, reload]); // the key names everything the read depends on
  if (!held || family === null || held.family !== family) return { value: null, error: null, fresh: false };
  return { value: "value" in held ? held.value : null, error: "error" in held ? held.error : null, fresh: held.reload === reload };
}

/** The project used: the user's, else the remembered one when SoundSwitch lists it, else the first listed one that exists. */
export function chooseProject(projects: readonly ListedProject[] | null, choice: string | null, remembered: string | null): string | null {
  if (!projects) return null;
  const exists = (path: string | null) => path !== null && projects.some((p) => p.path === path && p.exists);
  if (exists(choice)) return choice;
  if (exists(remembered) && projects.some((p) => p.path === remembered && p.listed)) return remembered;
  return projects.find((p) => p.listed && p.exists)?.path ?? null;
}

export function useSoundSwitchTarget(inputs: TargetInputs, services: SendServices): Target {
  const { bridge, library } = services;
  const { active, reload, choice, fixtures } = inputs;
  const rememberedProject = inputs.remembered?.project ?? null;

  const listed = useKeyedRead(active ? JSON.stringify(["projects", rememberedProject]) : null, 0, async () => {
    const list: ListedProject[] = (await bridge.soundSwitchProjects().catch(() => [])).map((p) => ({ path: p.path, exists: p.exists, listed: true }));
    if (rememberedProject !== null && !list.some((p) => p.path === rememberedProject)) {
      const exists = await bridge.readSoundSwitchProject(rememberedProject).then(() => true, () => false);
      list.push({ path: rememberedProject, exists, listed: false });
    }
    return list;
  });
  const projects = listed.value;
  const project = chooseProject(projects, choice.project, rememberedProject);

  const fileRead = useKeyedRead(active && project !== null ? JSON.stringify(["file", project]) : null, reload, async () => {
    const answer = await bridge.readSoundSwitchProject(project!);
    return services.readVenues(answer.venues);
  });
  const file = fileRead.value;

  const venue = useMemo(() => {
    if (!file || project === null) return null;
    const own = choice.venue !== null ? file.venues.find((v) => v.id === choice.venue) : undefined;
    if (own) return own;
    const r = inputs.remembered;
    return chooseVenue(file, fixtures, project, r ? { project: r.project, venue: r.venue } : null, library);
  }, [file, project, choice.venue, inputs.remembered, fixtures, library]);

  const slotsKey = active && inputs.lookSlots && project !== null && venue ? JSON.stringify(["look slots", project, venue.id]) : null;
  const slotsRead = useKeyedRead(slotsKey, reload, async () => readLookSlots(await bridge.soundSwitchLookSlots(project!, venue!.id)));

  const logRead = useKeyedRead(active && project !== null ? JSON.stringify(["log", project]) : null, reload, async () =>
    readSendLog(await bridge.soundSwitchSends(project!).catch(() => [])),
  );

  return {
    projects,
    project,
    file,
    fileRead: fileRead.fresh && file !== null,
    venue,
    lookSlots: slotsRead.value,
    lookSlotsRead: slotsRead.fresh && slotsRead.value !== null,
    log: logRead.value,
    logRead: logRead.fresh && logRead.value !== null,
    fileError: fileRead.error,
    lookSlotsError: slotsRead.error,
    error: fileRead.error ?? (inputs.lookSlots ? slotsRead.error : null),
  };
}

/** The project's autoloop slots, keyed by project and reload counter. */
export function useAutoloopSlots(project: string | null, reload: number, active: boolean, services: SendServices): { slots: AutoloopSlot[] | null; read: boolean; error: SendFailure | null } {
  const held = useKeyedRead(active && project !== null ? JSON.stringify(["autoloop slots", project]) : null, reload, async () =>
    readAutoloopSlots(await services.bridge.soundSwitchAutoloopSlots(project!)),
  );
  return { slots: held.value, read: held.fresh && held.value !== null, error: held.error };
}
