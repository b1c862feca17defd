declare module "virtual:lumvik-open-library/openlib-index" {
  import type { OpenRow } from "../../library";
  export const fixtures: OpenRow[];
}

declare module "virtual:lumvik-open-library/files" {
  import type { OpenFixtures } from "./openLibrary";
  export const files: Record<string, () => Promise<{ fixtures: OpenFixtures }>>;
}

declare module "virtual:lumvik-open-library/sources" {
  export const sources: { oflCommit: string | null; oflLicense: string | null; qlcplusVersion: string | null; apacheLicense: string | null };
}
