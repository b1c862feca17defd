// Library fixtures outside the catalogue that the sentence names by model, so the service
// can place them too: at most five, those whose maker is named first.

const MAX_CANDIDATES = 5;
const MAX_RUN = 6;
const MIN_KEY = 4;

const GENERIC_WORDS = [
  "led", "par", "pars", "spot", "wash", "beam", "moving", "head", "heads", "bar", "light", "lights", "strobe", "laser", "derby",
  "uplight", "tube", "pixel", "profile", "flood", "effect", "scanner", "fog", "haze", "machine", "dmx", "color", "colour",
  "hybrid", "mini", "pro", "fx", "zoom", "rgb", "rgbw", "rgba", "rgbaw", "rgbwa", "uv", "quad", "tri", "hex",
].sort((a, b) => b.length - a.length);
const GENERIC = new Set(GENERIC_WORDS);

export interface CandidateEntry {
  id: string;
  manufacturer: string;
  model: string;
}

// Decomposed, accents dropped, lower case, split at everything but a-z and 0-9.
export function tokens(text: string): string[] {
  return text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase().split(/[^a-z0-9]+/).filter((t) => t !== "");
}

// Every run of up to six tokens joined, with and without a final "s".
function sentenceKeys(words: readonly string[]): Set<string> {
  const keys = new Set<string>();
  for (let i = 0; i < words.length; i++) {
    let key = "";
    for (let j = i; j < Math.min(words.length, i + MAX_RUN); j++) {
      key += words[j];
      keys.add(key);
      if (key.endsWith("s")) keys.add(key.slice(0, -1));
    }
  }
  return keys;
}

// True when, with the generic words taken out (longest first) and the digits, two letters in a row remain.
function moreThanGeneric(match: string): boolean {
  let rest = match;
  for (const word of GENERIC_WORDS) rest = rest.split(word).join(" ");
  return /[a-z]{2}/.test(rest.replace(/[0-9]/g, " "));
}

interface Found {
  id: string;
  makerNamed: boolean;
  whole: boolean;
  length: number;
}

export interface CandidateLibrary {
  entries(): readonly CandidateEntry[];
  get(id: string): { model: string } | undefined;
}

// Up to five library ids the sentence names, leaving out the catalogue's and the show's
// (`knownIds`) and any whose model reads like one of theirs.
export function describeCandidates(sentence: string, library: CandidateLibrary, knownIds: readonly string[]): string[] {
  const keys = sentenceKeys(tokens(sentence));
  const known = new Set(knownIds);
  const knownKeys = new Set(knownIds.map((id) => library.get(id)?.model).filter((m): m is string => m !== undefined).map((m) => tokens(m).join("")));
  const found: Found[] = [];
  for (const entry of library.entries()) {
    if (known.has(entry.id)) continue;
    const model = tokens(entry.model);
    const modelKey = model.join("");
    if (modelKey === "" || knownKeys.has(modelKey)) continue;
    const maker = tokens(entry.manufacturer);
    const makerNamed = maker.length > 0 && (keys.has(maker.join("")) || keys.has(maker[0]));
    let match: string | null = keys.has(modelKey) ? modelKey : null;
    const whole = match !== null;
    if (!whole) {
      for (let k = model.length - 1; k >= 1; k--) {
        const run = model.slice(0, k);
        if (/[0-9]/.test(run[k - 1]) && keys.has(run.join(""))) {
          const onlyGeneric = run.every((t) => GENERIC.has(t) || /^[0-9]+$/.test(t));
          match = run.join("").length >= MIN_KEY && !onlyGeneric ? run.join("") : null;
          break;
        }
      }
    }
    if (match === null) continue;
    if (modelKey.length < MIN_KEY && !makerNamed) continue;
    if (!makerNamed && !moreThanGeneric(match)) continue;
    found.push({ id: entry.id, makerNamed, whole, length: match.length });
  }
  found.sort((a, b) => Number(b.makerNamed) - Number(a.makerNamed) || Number(b.whole) - Number(a.whole) || b.length - a.length);
  return found.slice(0, MAX_CANDIDATES).map((f) => f.id);
}
