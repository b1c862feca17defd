// The patch of the lights the dialog is about to add: the channels they need, the start
// address (typed, else the next free one) and the note under the patch.
import { translate } from "../../base/i18n";

export const kUniverseSize = 512;

export interface PatchChoice {
  footprint: number;
  quantity: number;
  sameAddress: boolean;
  /** The address the user typed; null shows the next free one. */
  typed: number | null;
  /** The next free address for the channels needed; null when there is no room. */
  nextFree: number | null;
}

export interface PatchPlan {
  needed: number;
  start: number;
  /** Each light's start address. */
  addresses: number[];
  note: string;
  error: boolean;
  /** "Use next free ({0})" is offered with this address. */
  useNextFree: number | null;
  fits: boolean;
}

/** The channels the lights need: the footprint times the quantity, or once when they share an address. */
export function channelsNeeded(footprint: number, quantity: number, sameAddress: boolean): number {
  return sameAddress && quantity > 1 ? footprint : footprint * quantity;
}

const span = (address: number, footprint: number) => (footprint > 1 ? `${address}–${address + footprint - 1}` : String(address));

function listed(addresses: readonly number[], footprint: number): string {
  const texts = addresses.map((a) => span(a, footprint));
  return texts.length > 6 ? [...texts.slice(0, 5), "…", texts[texts.length - 1]].join(", ") : texts.join(", ");
}

export function patchPlan(choice: PatchChoice): PatchPlan {
  const { footprint, quantity, typed, nextFree } = choice;
  const shared = choice.sameAddress && quantity > 1;
  const needed = channelsNeeded(footprint, quantity, choice.sameAddress);
  const start = typed ?? nextFree ?? 1;
  const addresses = Array.from({ length: quantity }, (_, i) => (shared ? start : start + i * footprint));
  const base = { needed, start, addresses, useNextFree: null };
  if (typed === null && nextFree === null)
    return { ...base, note: translate("No room for {0} channels in this universe.", { 0: needed }), error: true, fits: false };
  const end = start + needed - 1;
  if (end > kUniverseSize)
    return { ...base, note: translate("Needs channels {0}–{1}, past 512.", { 0: start, 1: end }), error: true, fits: false };
  const note = shared
    ? translate("{0} ch · all {1} at {2}", { 0: footprint, 1: quantity, 2: span(start, footprint) })
    : translate("{0} ch each · {1}", { 0: footprint, 1: listed(addresses, footprint) });
  const useNextFree = typed !== null && nextFree !== null && typed !== nextFree ? nextFree : null;
  return { ...base, note, error: false, fits: true, useNextFree };
}
