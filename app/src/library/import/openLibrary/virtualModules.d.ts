declare module "virtual:lumvik-open-library/openlib-index" {
  // The index's rows as JSON strings, in order.
  export const parts: string[];
}

declare module "virtual:lumvik-open-library/files" {
  import type { OpenFixtures } from "./openLibrary";
  export const files: Record<string, () => Promise<{ fixtures: OpenFixtures }>>;
}

declare module "virtual:lumvik-open-library/sources" {
  export const sources: { oflCommit: string | null; oflLicense: string | null; qlcplusVersion: string | null; apacheLicense: string | null };
}
