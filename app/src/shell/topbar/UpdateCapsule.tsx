// The capsule of a known update: ready to restart, available, or its download's progress.
import { translate } from "../../base/i18n";
import { Icon } from "../../base/ui/Icon";
import type { UpdateChip } from "../../slots/shellTypes";
export type { UpdateChip };

const RING_RADIUS = 7;
const RING_LENGTH = 2 * Math.PI * RING_RADIUS;

export function UpdateCapsule({ update, onUpdate }: { update: UpdateChip; onUpdate: () => void }) {
  const { version, ready, percent } = update;
  const [content, name, title] = ready
    ? [
        <>
          <Icon name="restart" size={14} />
          {translate("Restart to Update")}
        </>,
        translate("Restart to update to {0}", { 0: version }),
        translate("lumvik {0} is ready", { 0: version }),
      ]
    : percent === null
      ? [
          <>
            <Icon name="download" size={14} />
            {translate("Update")}
          </>,
          translate("Update to {0}", { 0: version }),
          translate("lumvik {0} is available", { 0: version }),
        ]
      : [
          <>
            <svg className="progress-ring" width={16} height={16} viewBox="0 0 20 20" aria-hidden="true">
              <circle cx={10} cy={10} r={RING_RADIUS} fill="none" stroke="currentColor" strokeOpacity={0.25} strokeWidth={2} />
              <circle
                cx={10}
                cy={10}
                r={RING_RADIUS}
                fill="none"
                stroke="currentColor"
                strokeWidth={2}
                strokeDasharray={`${(RING_LENGTH * percent) / 100} ${RING_LENGTH}`}
                transform="rotate(-90 10 10)"
              />
            </svg>
            {percent}%
          </>,
          translate("Downloading lumvik {0}", { 0: version }),
          translate("Downloading lumvik {0}", { 0: version }),
        ];
  return (
    <button type="button" className="update-capsule pill" aria-label={name} title={title} onClick={onUpdate}>
      {content}
    </button>
  );
}
