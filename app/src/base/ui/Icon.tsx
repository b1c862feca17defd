// The icon component and the verified-source seal.
import { iconDrawings, type IconName } from "./icons";

export type { IconName };

export function Icon({ name, size = 16, title }: { name: IconName; size?: number; title?: string }) {
  const label = title ? { role: "img", "aria-label": title } : { "aria-hidden": true as const };
  return (
    <svg
      className="icon"
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.8}
      strokeLinecap="round"
      strokeLinejoin="round"
      focusable="false"
      {...label}
    >
      {title && <title>{title}</title>}
      {iconDrawings[name]}
    </svg>
  );
}

const sealLobes = Array.from({ length: 8 }, (_, i) => {
  const angle = (i * Math.PI) / 4;
  return { cx: 8 + 5.4 * Math.cos(angle), cy: 8 + 5.4 * Math.sin(angle) };
});

/** The mark of a verified fixture source: a scalloped disc with a check cut out of it. */
export function SealIcon({ size = 14 }: { size?: number }) {
  return (
    <svg className="icon seal" width={size} height={size} viewBox="0 0 16 16" aria-hidden="true" focusable="false">
      <mask id="lumvik-seal-check" maskUnits="userSpaceOnUse" x="0" y="0" width="16" height="16">
        <rect width="16" height="16" fill="#fff" />
        <path d="M5.2 8.3 7.2 10.2 10.9 6.1" fill="none" stroke="#000" strokeWidth={1.7} strokeLinecap="round" strokeLinejoin="round" />
      </mask>
      <g fill="currentColor" mask="url(#lumvik-seal-check)">
        <circle cx="8" cy="8" r="5.6" />
        {sealLobes.map((lobe, i) => (
          <circle key={i} cx={lobe.cx.toFixed(3)} cy={lobe.cy.toFixed(3)} r="2.3" />
        ))}
      </g>
    </svg>
  );
}
