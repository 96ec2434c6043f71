// The packed assets sit at /assets in the page's file system. The local ad network accepts any
// well-formed key; as scripts/run.sh does on the desktop, the page makes a throwaway one per visit.
Module.preRun = (Module.preRun || []).concat([() => {
  ENV.VORLANE_ASSETS_DIR = "/assets";
  ENV.XDG_DATA_HOME = "/saves";  // mounted on IndexedDB when the page starts
  const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  ENV.VORLANE_AD_SDK_KEY = Array.from(crypto.getRandomValues(new Uint8Array(86)), (b) => alphabet[b & 63]).join("");
  // The desktop's --consent: "?consent=required" or "?consent=not-required" in the page's address.
  const consent = new URLSearchParams(location.search).get("consent");
  if (consent !== null) ENV.VORLANE_CONSENT = consent;
}]);
Module.canvas = document.getElementById("canvas");
// The browser's back gesture or key is the game's back key: the page keeps one history entry of its
// own to come back to.
history.pushState({vorlane: true}, "");
addEventListener("popstate", () => { history.pushState({vorlane: true}, ""); if (Module._VorlaneBack) Module._VorlaneBack(); });
// Some browsers give the device's orientation only once the player allows it, from a touch.
Module.vorlaneAskTilt = () => {
  if (typeof DeviceOrientationEvent !== "undefined" && DeviceOrientationEvent.requestPermission) {
    DeviceOrientationEvent.requestPermission().catch(() => {});
  }
  removeEventListener("touchend", Module.vorlaneAskTilt);
};
addEventListener("touchend", Module.vorlaneAskTilt);
addEventListener("deviceorientation", (event) => { if (typeof event.gamma === "number") Module.vorlaneGamma = event.gamma; });
// How the game's texts are set by the browser (web/CanvasText.cpp draws them and finds the character
// under a tap with the same measures): the font, and the lines as [start, end) in UTF-16 units of
// `text`, broken at spaces to fit `wrap` pixels (0: only at line breaks), 1.2 font sizes apart.
Module.vorlaneSetText = (text, pixelSize, wrap, style) => {
  const canvas = Module.vorlaneTextCanvas || (Module.vorlaneTextCanvas = document.createElement("canvas"));
  const context = canvas.getContext("2d", {willReadFrequently: false});
  const font = (style & 2 ? "italic " : "") + (style & 1 ? "bold " : "") + pixelSize + "px sans-serif";
  const rightToLeft = /[\u0600-\u06FF\u0750-\u077F\u08A0-\u08FF\uFB50-\uFDFF\uFE70-\uFEFF]/.test(text);
  context.font = font;
  const lines = [];
  for (let paragraphStart = 0; paragraphStart <= text.length;) {
    let paragraphEnd = text.indexOf("\n", paragraphStart);
    if (paragraphEnd < 0) paragraphEnd = text.length;
    let start = paragraphStart;
    const end = paragraphEnd;
    paragraphStart = paragraphEnd + 1;
    while (true) {
      let cut = end;
      if (wrap > 0) {
        while (cut > start && context.measureText(text.slice(start, cut)).width > wrap) {
          const space = text.lastIndexOf(" ", cut - 1);
          cut = space > start ? space : cut - 1;
        }
        if (cut === start) cut = Math.min(end, start + 1);
      }
      lines.push([start, cut]);
      if (cut >= end) break;
      start = text[cut] === " " ? cut + 1 : cut;
    }
  }
  const lineHeight = Math.ceil(pixelSize * 1.2);
  let width = 1;
  for (const line of lines) width = Math.max(width, Math.ceil(context.measureText(text.slice(line[0], line[1])).width));
  if (wrap > 0) width = Math.min(Math.max(width, 1), Math.max(wrap, 1));
  return {context, font, rightToLeft, lines, lineHeight, width, height: Math.max(1, lineHeight * lines.length)};
};
// Where a line of `lineWidth` starts in a block `width` wide, by the text's alignment (0 left, 1 centre, 2 right).
Module.vorlaneLineLeft = (align, width, lineWidth) => align === 0 ? 0 : align === 1 ? (width - lineWidth) / 2 : width - lineWidth;
