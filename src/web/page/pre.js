// The packed assets sit at /assets in the page's file system. The local ad network accepts any
// well-formed key; as scripts/run.sh does on the desktop, the page makes a throwaway one per visit.
Module.preRun = (Module.preRun || []).concat([() => {
  ENV.VORLANE_ASSETS_DIR = "/assets";
  ENV.XDG_DATA_HOME = "/saves";  // mounted on IndexedDB when the page starts
  const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  ENV.VORLANE_AD_SDK_KEY = Array.from(crypto.getRandomValues(new Uint8Array(86)), (b) => alphabet[b & 63]).join("");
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
