// The page's side of the module (emcc --pre-js): the saved game in IndexedDB, the settings
// file and the allowed query values, the game's command line, full screen, sound after the
// first gesture, and the still screen once the game has stopped.
Module["arguments"] = Module["arguments"] || [];
Module["preRun"] = Module["preRun"] || [];

(function () {
  // Only these may come from a link; addresses and keys never do.
  var QUERY_SETTINGS = {
    LEAPLING_ADS: ["on", "off", "nofill"],
    LEAPLING_TOUCH_CONTROLS: ["on", "off", "auto"],
    LEAPLING_ANALYTICS: ["off"],
  };
  var QUERY_HOOKS = ["scene", "input"];

  function note(text) {
    var box = document.getElementById("message");
    if (box) {
      box.textContent = text;
      box.hidden = false;
    }
  }

  // The query string read against the allow-list: settings, and the test hooks.
  function readQuery() {
    var out = { settings: {}, scene: null, input: null };
    var params = new URLSearchParams(location.search);
    params.forEach(function (value, name) {
      if (Object.prototype.hasOwnProperty.call(QUERY_SETTINGS, name)) {
        if (QUERY_SETTINGS[name].indexOf(value) >= 0) out.settings[name] = value;
        else console.warn("leapling: query value " + name + "=" + value + " is not allowed; ignored");
      } else if (QUERY_HOOKS.indexOf(name) >= 0) {
        out[name] = value;
      } else {
        console.warn("leapling: query name \"" + name + "\" is not one the page takes; ignored");
      }
    });
    return out;
  }

  // Each save is flushed at once; a save during a flush is flushed right after it.
  var flushing = false, again = false;
  Module["leapSaved"] = function () {
    if (flushing) { again = true; return; }
    flushing = true;
    var started = performance.now();
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) {
        // Storage full or refused: what the store held before this save stays as it was.
        console.error("leapling: the saved game could not be stored in the browser: " + err);
        note("The browser did not keep the last save (" + err + "); earlier progress is unchanged.");
      }
      else console.log("leapling: saved game stored in " + Math.round(performance.now() - started) + " ms");
      if (again) { again = false; Module["leapSaved"](); }
    });
  };

  Module["leapStopped"] = function (text) {
    var canvas = document.getElementById("canvas");
    if (canvas) canvas.hidden = true;
    var still = document.getElementById("stopped");
    if (still) {
      still.textContent = text;
      still.hidden = false;
    }
    console.log("leapling: stopped: " + text);
  };

  Module["preRun"].push(function () {
    var query = readQuery();
    FS.mkdir("/page");
    FS.mkdir("/data");
    ENV["LEAPLING_ASSETS"] = "/assets";
    if (query.scene !== null) Module["arguments"].push("--scene", query.scene);
    if (query.input !== null) {
      FS.writeFile("/page/input.txt", query.input);
      Module["arguments"].push("--input", "/page/input.txt");
    }

    addRunDependency("leapling-settings");
    fetch("settings.json", { cache: "no-cache" })
      .then(function (r) { return r.ok ? r.json() : {}; })
      .catch(function (e) {
        console.error("leapling: settings.json served with the page is not JSON (" + e + "); using none");
        return {};
      })
      .then(function (served) {
        var merged = {};
        if (served && typeof served == "object" && !Array.isArray(served))
          Object.keys(served).forEach(function (k) { if (typeof served[k] == "string") merged[k] = served[k]; });
        Object.keys(query.settings).forEach(function (k) { merged[k] = query.settings[k]; });
        FS.writeFile("/page/settings.json", JSON.stringify(merged));
        removeRunDependency("leapling-settings");
      });

    // The saved game: IndexedDB when the browser keeps it, else this visit only.
    addRunDependency("leapling-store");
    try {
      FS.mount(IDBFS, {}, "/data");
      FS.syncfs(true, function (err) {
        if (err) {
          console.error("leapling: no persistent storage in this browser (" + err + "); progress lasts this visit only");
          note("This browser keeps no saved game here: progress lasts this visit only.");
        }
        removeRunDependency("leapling-store");
      });
    } catch (e) {
      console.error("leapling: no persistent storage in this browser (" + e + "); progress lasts this visit only");
      removeRunDependency("leapling-store");
    }
  });

  if (typeof document == "object") {
    var first = true;
    var gesture = function () {
      // Sound may start only after a gesture; full screen where the browser allows it.
      var sdl = Module["SDL2"];
      if (sdl && sdl.audioContext && sdl.audioContext.state == "suspended") sdl.audioContext.resume();
      if (!first) return;
      first = false;
      var root = document.documentElement;
      if (root.requestFullscreen && !document.fullscreenElement)
        root.requestFullscreen().catch(function () {});
    };
    ["pointerdown", "touchstart", "keydown"].forEach(function (type) {
      document.addEventListener(type, gesture, { capture: true, passive: true });
    });
  }
})();
