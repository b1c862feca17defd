// The symbols of the ready-made scenes' thumbnails: small drawings of our own in a
// 68 × 48 box, drawn in the thumbnail's ink colour (currentColor).

export const SYMBOL_NAMES = ["rings", "sparkle", "cutlery", "glasses", "heart", "spotlight", "disco", "moon", "sun", "power"] as const;
export type SymbolName = (typeof SYMBOL_NAMES)[number];

const line = 'fill="none" stroke="currentColor" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"';
const solid = 'fill="currentColor"';

const sunRays = Array.from({ length: 8 }, (_, i) => {
  const a = (i * Math.PI) / 4;
  const p = (r: number) => `${(34 + r * Math.cos(a)).toFixed(1)} ${(24 + r * Math.sin(a)).toFixed(1)}`;
  return `M${p(11)} L${p(17)}`;
}).join(" ");

const DRAWINGS: Readonly<Record<SymbolName, string>> = {
  rings: `<circle cx="28" cy="26" r="10" ${line}/><circle cx="40" cy="26" r="10" ${line}/><path d="M26 14l2-4 2 4" ${line}/>`,
  sparkle: `<path d="M34 6 C36 18 40 22 52 24 C40 26 36 30 34 42 C32 30 28 26 16 24 C28 22 32 18 34 6Z" ${solid}/>`,
  cutlery: `<path d="M24 8v12a4 4 0 0 0 8 0V8M28 8v32" ${line}/><path d="M44 40V8c-5 3-6 10-6 16h6" ${line}/>`,
  glasses: `<path d="M20 10h10l-1 12a4 4 0 0 1-8 0zM25 26v12M21 38h8" ${line}/><path d="M38 10h10l-1 12a4 4 0 0 1-8 0zM43 26v12M39 38h8" ${line}/><path d="M32 6l2-3M35 8l3-2" ${line}/>`,
  heart: `<path d="M34 41 C20 31 14 25 14 17 a9 9 0 0 1 20-3 a9 9 0 0 1 20 3 c0 8-6 14-20 24z" ${solid}/>`,
  spotlight: `<path d="M18 10l10-4 4 8-10 4z" ${solid}/><path d="M28 14 L50 40 H20 L24 17" fill="currentColor" opacity="0.35"/><path d="M18 40h36" ${line}/>`,
  disco: `<path d="M34 4v9" ${line}/><circle cx="34" cy="27" r="13" ${line}/><path d="M21 27h26M23 20h22M23 34h22M34 14c-6 5-6 21 0 26M34 14c6 5 6 21 0 26" ${line}/>`,
  moon: `<path d="M40 8 A16 16 0 1 0 48 34 A13 13 0 1 1 40 8Z" ${solid}/>`,
  sun: `<circle cx="34" cy="24" r="7" ${solid}/><path d="${sunRays}" ${line}/>`,
  power: `<path d="M27 14 A12 12 0 1 0 41 14" ${line}/><path d="M34 8v14" ${line}/>`,
};

/** The symbol as an SVG document: the picture fills the thumbnail, centred and cropped. */
export function symbolSvg(name: SymbolName): string {
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 68 48" preserveAspectRatio="xMidYMid slice" data-symbol="${name}">${DRAWINGS[name]}</svg>`;
}
