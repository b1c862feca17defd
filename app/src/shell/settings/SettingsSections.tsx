// The settings: General, Stage, Privacy, Updates and the fixture libraries' credits. Shown
// by the settings window and by the editor's settings dialog alike.
import { languageNames, languagePreference, setLanguage, translate, useLanguage, type LanguagePreference } from "../../base/i18n";
import { formatFeetInches, setUnits, useUnits, type Units } from "../../base/units/units";
import { setZoom, uiZoomSteps, useUiZoom } from "../../base/preferences/zoom";
import { crashConsentText, usageConsentText } from "./consentTexts";
import type { LibraryCredit } from "./libraryCredits";
import {
  IMPERIAL_STEPS,
  METRIC_STEPS,
  saveSnapSettings,
  saveStageQuality,
  stepInUnits,
  TURN_STEPS,
  useSnapSettings,
  useStageQualitySetting,
  type StageQuality,
} from "../../base/preferences/stageSettings";
import { SwitchRow } from "./SwitchRow";
import "./settings.css";

export interface MenuBarOption {
  platform: string;
  keep: boolean;
  onChange(keep: boolean): void;
}

export interface SettingsSectionsProps {
  analyticsConsent: boolean | null | undefined;
  onAnalyticsConsent(consent: boolean): void;
  crashReportsConsent: boolean | null | undefined;
  reportsEnabled: boolean;
  onCrashReportsConsent(consent: boolean): void;
  appVersion: string;
  onCheckUpdates?: () => void;
  onWhatsNew?: () => void;
  menuBar: MenuBarOption | null;
  credits: readonly LibraryCredit[];
  onGdtfShareSite(): void;
}

const GDTF_DOMAIN = "gdtf-share.com";
// Our own drawing of the GDTF mark: a small outlined "G" badge.
const GDTF_LOGO =
  "data:image/svg+xml," +
  encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="22" height="17" viewBox="0 0 22 17"><rect x="0.5" y="0.5" width="21" height="16" rx="3" fill="none" stroke="#9aa0aa"/><path d="M14 6.2A4 4 0 1 0 14.5 10H11" fill="none" stroke="#9aa0aa" stroke-width="1.6"/></svg>',
  );

function Section({ heading, children }: { heading: string; children: React.ReactNode }) {
  return (
    <section className="detail-form" aria-label={heading}>
      <h4>{heading}</h4>
      <form onSubmit={(event) => event.preventDefault()}>{children}</form>
    </section>
  );
}

function Choice<T extends string | number>({
  label,
  title,
  value,
  options,
  onChange,
}: {
  label: string;
  title?: string;
  value: T;
  options: ReadonlyArray<{ value: T; label: string }>;
  onChange(value: T): void;
}) {
  return (
    <label className="fr" title={title}>
      <span>{label}</span>
      <select
        value={String(value)}
        onChange={(event) => {
          const picked = options.find((option) => String(option.value) === event.target.value);
          if (picked) onChange(picked.value);
        }}
      >
        {options.map((option) => (
          <option key={String(option.value)} value={String(option.value)}>
            {option.label}
          </option>
        ))}
      </select>
    </label>
  );
}

function stepLabel(step: number, units: Units): string {
  if (units === "imperial") return formatFeetInches(step);
  return step >= 1 ? translate("{0} m", { 0: step }) : translate("{0} cm", { 0: Math.round(step * 100) });
}

export function SettingsSections(props: SettingsSectionsProps) {
  useLanguage();
  const units = useUnits();
  const zoom = useUiZoom();
  const snap = useSnapSettings();
  const quality = useStageQualitySetting();
  const steps = units === "imperial" ? IMPERIAL_STEPS : METRIC_STEPS;
  return (
    <>
      <Section heading={translate("General")}>
        <Choice<LanguagePreference>
          label={translate("Language")}
          value={languagePreference()}
          options={[{ value: "system", label: translate("System language") }, ...languageNames.map((l) => ({ value: l.code, label: l.name }))]}
          onChange={setLanguage}
        />
        <Choice<Units>
          label={translate("Units")}
          value={units}
          options={[
            { value: "metric", label: translate("Metric (m, cm)") },
            { value: "imperial", label: translate("Imperial (ft, in)") },
          ]}
          onChange={setUnits}
        />
        <Choice<number>
          label={translate("Interface size")}
          value={zoom}
          options={uiZoomSteps.map((step) => ({ value: step, label: `${Math.round(step * 100)}%` }))}
          onChange={setZoom}
        />
        {props.menuBar && (
          <SwitchRow
            label={props.menuBar.platform === "windows" ? translate("Keep running in the notification area") : translate("Keep running in the menu bar")}
            title={translate("Closing the window leaves lumvik running, still receiving SoundSwitch: click its icon to see the stage.")}
            checked={props.menuBar.keep}
            onChange={props.menuBar.onChange}
          />
        )}
      </Section>
      <Section heading={translate("Stage")}>
        <Choice<number>
          label={translate("Move step")}
          title={translate("How far the move arrows step when you drag a fixture or an object")}
          value={stepInUnits(snap.step, units)}
          options={steps.map((step) => ({ value: step, label: stepLabel(step, units) }))}
          onChange={(step) => saveSnapSettings({ ...snap, step })}
        />
        <Choice<number>
          label={translate("Turn step")}
          title={translate("How far the rotate ring turns at a time")}
          value={snap.angle}
          options={TURN_STEPS.map((angle) => ({ value: angle, label: `${angle}°` }))}
          onChange={(angle) => saveSnapSettings({ ...snap, angle })}
        />
        <Choice<StageQuality>
          label={translate("Stage quality")}
          title={translate(
            "Low draws only the beams and the lit lenses, for a slower computer. Max reflects the lights in glossy floors, and needs a faster one.",
          )}
          value={quality}
          options={[
            { value: "low", label: translate("Low") },
            { value: "standard", label: translate("Standard") },
            { value: "max", label: translate("Max") },
          ]}
          onChange={saveStageQuality}
        />
      </Section>
      <Section heading={translate("Privacy")}>
        <SwitchRow
          label={translate("Share anonymous usage stats")}
          title={translate(usageConsentText)}
          checked={props.analyticsConsent === true}
          onChange={props.onAnalyticsConsent}
        />
        {props.reportsEnabled && (
          <SwitchRow
            label={translate("Send crash reports automatically")}
            title={translate(crashConsentText)}
            checked={props.crashReportsConsent === true}
            onChange={props.onCrashReportsConsent}
          />
        )}
      </Section>
      {props.onCheckUpdates && (
        <Section heading={translate("Updates")}>
          <div className="fr update-row">
            <span>
              {translate("lumvik")} {props.appVersion}
            </span>
            <span className="buttons">
              {props.onWhatsNew && (
                <button type="button" className="secondary" onClick={props.onWhatsNew}>
                  {translate("What's New")}
                </button>
              )}
              <button type="button" className="secondary" onClick={props.onCheckUpdates}>
                {translate("Check for Updates")}
              </button>
            </span>
          </div>
        </Section>
      )}
      <Section heading={translate("Fixture libraries")}>
        {props.credits.map((credit) => (
          <details key={credit.name} className="credit">
            <summary>
              {credit.name} · {credit.licence}
            </summary>
            <pre>{credit.text}</pre>
          </details>
        ))}
        <div className="fr gdtf-credit">
          <img src={GDTF_LOGO} width={22} height={17} alt="" />
          <span>GDTF Share · Powered by GDTF</span>
          <button type="button" className="link" onClick={props.onGdtfShareSite}>
            {GDTF_DOMAIN}
          </button>
        </div>
      </Section>
    </>
  );
}
