// One limiter per page load, shared by the error capture and the crash boundary, so an
// error that repeats in a loop can't flood the reports: one per message per minute, ten in all.

export const reportWindowMs = 60_000;
export const reportCeiling = 10;

export interface ReportLimiter {
  /** True when a report of `message` may go out now; it is then counted. */
  mayReport(message: string, now: number): boolean;
}

export function createReportLimiter(windowMs = reportWindowMs, ceiling = reportCeiling): ReportLimiter {
  const lastLetThrough = new Map<string, number>();
  let count = 0;
  return {
    mayReport(message, now) {
      const last = lastLetThrough.get(message);
      if (last !== undefined && now - last < windowMs) return false;
      if (count >= ceiling) return false;
      lastLetThrough.set(message, now);
      count += 1;
      return true;
    },
  };
}

const pageLimiter = createReportLimiter();

export function mayReport(message: string, now: number): boolean {
  return pageLimiter.mayReport(message, now);
}
