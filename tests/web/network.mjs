// What a page really fetches over the network, counted from the DevTools protocol's Network events
// of the page and of every service worker that starts for it, under one emulated link speed.
//
// The service worker matters twice: once it is in charge, the page's own requests are answered by
// it (those responses say fromServiceWorker and cost nothing on the wire) while the worker fetches
// the files itself, in its own target; and a throttle set on the page alone leaves the worker's
// fetches at full speed. So each worker is attached before it runs a line (waitForDebuggerOnStart),
// gets the same throttle and is counted too.
//
// A request's bytes are its loadingFinished encodedDataLength (headers and body as received). A
// throttled response read as a stream may never report loadingFinished although all of it
// arrived, so a request also sums its response headers and every dataReceived chunk, and the
// larger of the two counts.
//
//   const tally = await NetworkTally.start(browser, page, { downloadMbit: 9, latencyMs: 20 });
//   … await the page's first frame …
//   tally.bytes(); tally.requests();   // [{ url, bytes, by: 'page' | 'service_worker' }]
export class NetworkTally {
  static async start(browser, page, { downloadMbit, uploadMbit = 2, latencyMs = 20 }) {
    const tally = new NetworkTally();
    const conditions = { offline: false, latency: latencyMs, downloadThroughput: downloadMbit * 1e6 / 8,
      uploadThroughput: uploadMbit * 1e6 / 8 };
    const watched = new Map([[page.sessionId, 'page']]);
    browser.listeners.push((m) => {
      if (m.method === 'Target.attachedToTarget' && m.params.targetInfo.type === 'service_worker') {
        const session = m.params.sessionId;
        watched.set(session, 'service_worker');
        // The worker waits for these before it starts, so none of its requests goes unseen.
        browser.send('Network.enable', {}, session)
          .then(() => browser.send('Network.emulateNetworkConditions', conditions, session))
          .finally(() => browser.send('Runtime.runIfWaitingForDebugger', {}, session))
          .catch(() => { /* the worker went away */ });
        return;
      }
      const by = watched.get(m.sessionId);
      if (!by || !m.method?.startsWith('Network.')) return;
      tally.record(by, m.sessionId, m.method, m.params);
    });
    await browser.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
      filter: [{ type: 'service_worker', exclude: false }, { exclude: true }] });
    await page.send('Network.enable');
    await page.send('Network.emulateNetworkConditions', conditions);
    return tally;
  }

  constructor() {
    this.seen = new Map();  // session:requestId -> { by, url, headers, chunks, finished, local }
  }

  record(by, session, method, params) {
    const key = `${session}:${params.requestId}`;
    let r = this.seen.get(key);
    if (!r) {
      r = { by, url: '', headers: 0, chunks: 0, finished: null, local: false };
      this.seen.set(key, r);
    }
    if (method === 'Network.requestWillBeSent') {
      r.url = params.request.url;
      r.local = !/^https?:/.test(r.url);
    } else if (method === 'Network.responseReceived') {
      // Answered by the service worker (its cache or its own fetch, counted in its target).
      if (params.response.fromServiceWorker) r.local = true;
      r.headers = Math.max(0, params.response.encodedDataLength ?? 0);
    } else if (method === 'Network.dataReceived') {
      r.chunks += params.encodedDataLength;
    } else if (method === 'Network.loadingFinished') {
      r.finished = params.encodedDataLength;
    }
  }

  requests() {
    return [...this.seen.values()].filter((r) => !r.local && r.url)
      .map((r) => ({ url: r.url, by: r.by, bytes: Math.max(r.finished ?? 0, r.headers + r.chunks) }));
  }

  bytes() {
    return this.requests().reduce((sum, r) => sum + r.bytes, 0);
  }
}
