// What each consent covers, shown beside the switches and on the consent cards.
import { translatable } from "../../base/i18n";

export const usageConsentText = translatable("App usage, version, system and rough location. No personal data.");
export const crashConsentText = translatable("The error, app version and system. No personal data.");
