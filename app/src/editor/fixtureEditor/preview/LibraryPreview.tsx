// The library dialog's turning preview of a fixture: its mode with the most channels,
// all on, in the chosen housing.
import { useMemo } from "react";
import { compileMode } from "../../../library/compile";
import type { FixtureProfile } from "../../../library/profile";
import { quickTestValues } from "../quickTest";
import { FixturePreview } from "./FixturePreview";

export function LibraryPreview({ def, housingId }: { def: FixtureProfile; housingId?: string }) {
  const look = useMemo(() => {
    try {
      const compiled = def.modes.map((m) => compileMode(m, def)).sort((a, b) => b.footprint - a.footprint)[0];
      return compiled ? { profile: def, mode: compiled, values: quickTestValues(def, compiled, "all"), housing: housingId } : null;
    } catch {
      return null;
    }
  }, [def, housingId]);
  return <FixturePreview look={look} />;
}
