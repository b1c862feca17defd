declare module "virtual:lumvik-open-library/index" {
  import type { OpenRow } from "./openLibrary";
  export const fixtures: OpenRow[];
}

declare module "virtual:lumvik-open-library/files" {
  import type { OpenFixtures } from "./openLibrary";
  export const files: Record<string, () => Promise<{ fixtures: OpenFixtures }>>;
}
